package sun.misc;

import java.io.File;
import java.io.FileInputStream;
import java.io.IOException;
import java.net.MalformedURLException;
import java.net.URL;
import java.security.CodeSource;
import java.util.ArrayList;
import java.util.HashSet;
import java.util.List;
import java.util.Set;
import java.util.StringTokenizer;

/**
 * An ordered list of directories and archives. An archive is opened when a search first reaches it, and the elements
 * that its manifest names are then inserted behind it. One that cannot be opened holds nothing.
 */
public final class ClassPath {
    private Element first;
    private Element last;
    /** What {@link URL#sameFile} compares, of every element: a path of thousands is then built in linear time. */
    private final Set locations = new HashSet();

    public ClassPath(URL[] urls) {
        for (int i = 0; i < urls.length; i++) add(urls[i]);
    }

    public synchronized Element first() { return first; }

    public synchronized void add(URL url) { insertAfter(last, url, true); }

    /** Answers the new element, or the given one if the path holds the location already. */
    Element insertAfter(Element previous, URL url, boolean explicit) {
        String host = url.getHost().toLowerCase();
        if (!locations.add(url.getProtocol() + ':' + host + ':' + url.getPort() + ':' + url.getFile())) return previous;
        Element added = new Element(url, explicit);
        if (previous == null) {
            added.next = first;
            first = added;
        } else {
            added.next = previous.next;
            previous.next = added;
        }
        if (added.next == null) last = added;
        return added;
    }

    public synchronized URL[] getURLs() {
        List urls = new ArrayList();
        for (Element element = first; element != null; element = element.next) {
            if (element.explicit) urls.add(element.url);
        }
        return (URL[]) urls.toArray(new URL[urls.size()]);
    }

    public URL findResource(String name) {
        for (Element element = first(); element != null; element = element.next) {
            URL url = element.locate(name);
            if (url != null) return url;
        }
        return null;
    }

    public List findResources(String name) {
        List urls = new ArrayList();
        for (Element element = first(); element != null; element = element.next) {
            URL url = element.locate(name);
            if (url != null) urls.add(url);
        }
        return urls;
    }

    /** One directory or archive. */
    public final class Element {
        final URL url;
        /** False if only a manifest named it. */
        final boolean explicit;
        volatile Element next;

        private final CodeSource codeSource;
        private final boolean isDirectory;
        private boolean opened;
        private Archive archive;

        Element(URL url, boolean explicit) {
            this.url = url;
            this.explicit = explicit;
            codeSource = new CodeSource(url, null);
            isDirectory = url.getProtocol().equals("file") && url.getFile().endsWith("/");
        }

        public Element next() { return next; }

        public CodeSource getCodeSource() { return codeSource; }

        /** The contents of a file, or null if it is not here. */
        public byte[] read(String name) throws IOException {
            if (!isDirectory) return archive() == null ? null : archive.read(name);
            File file = fileFor(name);
            return file != null && file.isFile() ? readFile(file) : null;
        }

        URL locate(String name) {
            try {
                if (isDirectory) {
                    File file = fileFor(name);
                    return file != null && file.exists() ? new URL("file", "", url.getFile() + name) : null;
                }
                if (archive() == null || !archive.contains(name)) return null;
                return new URL("jar", "", "file:" + url.getFile() + "!/" + name);
            } catch (MalformedURLException impossible) {
                return null;
            }
        }

        /** Null for a name that would lead out of the directory. */
        private File fileFor(String name) {
            if (name.startsWith("/") || name.indexOf("..") >= 0 && climbsOut(name)) return null;
            return new File(url.getFile().concat(name));
        }

        private Archive archive() {
            synchronized (ClassPath.this) {
                if (!opened && url.getProtocol().equals("file")) open();
                opened = true;
                return archive;
            }
        }

        private void open() {
            // Most elements of a long class path are often missing: they cost no exception.
            // The file's own name: a URL's has a slash in front of a Windows drive.
            File file = new File(url.getFile());
            if (!file.isFile()) return;
            try {
                archive = new Archive(file.getPath());
                String more = archive.mainAttribute("Class-Path");
                Element last = this;
                for (StringTokenizer names = new StringTokenizer(more == null ? "" : more); names.hasMoreTokens();) {
                    last = insertAfter(last, new URL(url, names.nextToken()), false);
                }
            } catch (IOException unusable) {
                // A class path may name what is missing or is no archive.
            }
        }
    }

    static boolean climbsOut(String name) {
        int depth = 0;
        for (StringTokenizer steps = new StringTokenizer(name, "/"); depth >= 0 && steps.hasMoreTokens();) {
            String step = steps.nextToken();
            depth += step.equals("..") ? -1 : step.equals(".") ? 0 : 1;
        }
        return depth < 0;
    }

    static byte[] readFile(File file) throws IOException {
        long length = file.length();
        if (length > Integer.MAX_VALUE) throw new IOException(file + " is too large");
        byte[] bytes = new byte[(int) length];
        FileInputStream in = new FileInputStream(file);
        try {
            for (int filled = 0, count; filled < bytes.length; filled += count) {
                count = in.read(bytes, filled, bytes.length - filled);
                if (count < 0) throw new IOException(file + " shrank while it was read");
            }
        } finally {
            in.close();
        }
        return bytes;
    }
}
