package java.net;

import java.io.File;
import java.io.FileNotFoundException;
import java.io.FilterInputStream;
import java.io.IOException;
import java.io.InputStream;
import java.util.Hashtable;
import java.util.jar.JarEntry;
import java.util.jar.JarFile;

/**
 * A connection to a jar on a "file:" location, or to one of its entries. Unless told not to use caches, connections
 * share one open jar file for each path, which stays open; a jar whose file has changed since is opened anew.
 */
class ArchiveURLConnection extends JarURLConnection {
    private static final Hashtable OPEN = new Hashtable();

    private JarFile jarFile;
    private JarEntry jarEntry;

    ArchiveURLConnection(URL url) throws MalformedURLException { super(url); }

    public void connect() throws IOException {
        if (connected) return;
        URL location = getJarFileURL();
        if (!location.getProtocol().equals("file")) throw new UnknownServiceException("cannot open " + location);
        jarFile = open(URL.decodedPath(location.getFile()));
        if (getEntryName() != null) {
            jarEntry = jarFile.getJarEntry(getEntryName());
            if (jarEntry == null) {
                throw new FileNotFoundException("JAR entry " + getEntryName() + " not found in " + jarFile.getName());
            }
        }
        connected = true;
    }

    private JarFile open(String path) throws IOException {
        if (!useCaches) return new JarFile(path);
        File file = new File(path);
        String key = file.getCanonicalPath();
        String version = file.lastModified() + " " + file.length();
        synchronized (OPEN) {
            Object[] shared = (Object[]) OPEN.get(key);
            if (shared == null || !shared[1].equals(version)) {
                shared = new Object[] {new JarFile(path), version};
                OPEN.put(key, shared);
            }
            return (JarFile) shared[0];
        }
    }

    public JarFile getJarFile() throws IOException {
        connect();
        return jarFile;
    }

    public JarEntry getJarEntry() throws IOException {
        connect();
        return jarEntry;
    }

    /** Without caches, the jar file is closed with the stream. */
    public InputStream getInputStream() throws IOException {
        connect();
        if (jarEntry == null) throw new IOException("no entry name specified");
        InputStream in = jarFile.getInputStream(jarEntry);
        if (useCaches) return in;
        return new FilterInputStream(in) {
            public void close() throws IOException {
                try {
                    super.close();
                } finally {
                    jarFile.close();
                }
            }
        };
    }

    public String getHeaderField(String name) {
        if (name == null) return null;
        if (name.equalsIgnoreCase("content-type")) return getHeaderField(1);
        return name.equalsIgnoreCase("content-length") ? getHeaderField(0) : null;
    }

    public String getHeaderFieldKey(int index) {
        return index == 0 ? "content-length" : index == 1 ? "content-type" : null;
    }

    public String getHeaderField(int index) {
        try {
            connect();
        } catch (IOException unreadable) {
            return null;
        }
        if (index == 0) return String.valueOf(jarEntry == null ? -1 : jarEntry.getSize());
        if (index != 1) return null;
        if (jarEntry == null) return "x-java/jar";
        String guess = guessContentTypeFromName(getEntryName());
        return guess != null ? guess : "content/unknown";
    }
}
