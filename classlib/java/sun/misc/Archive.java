package sun.misc;

import java.io.ByteArrayInputStream;
import java.io.FileNotFoundException;
import java.io.IOException;
import java.io.InputStream;
import java.util.StringTokenizer;

/** A zip archive, open for reading. */
public final class Archive {
    static {
        System.loadLibrary("zip");
    }

    /** The address of the native reader; zero once closed. */
    private long handle;
    private final String path;

    public Archive(String path) throws IOException { this(path, false); }

    /**
     * For a zip file, every problem is a ZipException that leaves the path out, and one with the archive itself says
     * only that it could not be opened.
     */
    public Archive(String path, boolean forZipFile) throws IOException {
        handle = open(path, forZipFile);
        this.path = path;
    }

    public static InputStream openEntry(String path, String name) throws IOException {
        Archive archive = new Archive(path);
        try {
            byte[] bytes = archive.read(name);
            if (bytes == null) throw new FileNotFoundException("entry " + name + " not found in " + path);
            return new ByteArrayInputStream(bytes);
        } finally {
            archive.close();
        }
    }

    public synchronized boolean contains(String name) { return handle != 0 && hasEntry(handle, name); }

    /** The contents of an entry, or null if there is none of that name. */
    public byte[] read(String name) throws IOException {
        try {
            return readNamed(name);
        } catch (IOException damage) {
            throw new IOException(path + ": " + damage.getMessage());
        }
    }

    /** Like {@link #read}, but a damaged entry is a ZipException that names only the entry. */
    public synchronized byte[] readNamed(String name) throws IOException {
        if (handle == 0) throw new IOException("archive closed");
        return readEntry(handle, name);
    }

    /** Like {@link #readNamed}, for the entry at a place in the central directory; null past its end. */
    public synchronized byte[] readAt(int index) throws IOException {
        if (handle == 0) throw new IOException("archive closed");
        return readEntryAt(handle, index);
    }

    /** A copy of the central directory, whose records have all been checked. */
    public synchronized byte[] directory() throws IOException {
        if (handle == 0) throw new IOException("archive closed");
        return directory(handle);
    }

    /** The value of an attribute in the main section of the manifest, or null. */
    public String mainAttribute(String name) throws IOException {
        byte[] manifest = read("META-INF/MANIFEST.MF");
        if (manifest == null) return null;
        for (StringTokenizer lines = new StringTokenizer(mainSection(manifest), "\n"); lines.hasMoreTokens();) {
            String line = lines.nextToken();
            if (line.regionMatches(true, 0, name + ':', 0, name.length() + 1)) {
                return line.substring(name.length() + 1).trim();
            }
        }
        return null;
    }

    /** The text up to the first empty line, with continuation lines joined: a break may fall inside a character. */
    private static String mainSection(byte[] manifest) throws IOException {
        int length = 0;
        for (int i = 0; i < manifest.length; i++) {
            byte current = manifest[i];
            if (current == '\r' && i + 1 < manifest.length && manifest[i + 1] == '\n') continue;
            if (current != '\r' && current != '\n') {
                manifest[length++] = current;
            } else if (i + 1 < manifest.length && manifest[i + 1] == ' ') {
                i++;
            } else if (length > 0 && manifest[length - 1] == '\n') {
                break;
            } else {
                manifest[length++] = '\n';
            }
        }
        return new String(manifest, 0, length, "UTF-8");
    }

    public synchronized void close() {
        if (handle != 0) release(handle);
        handle = 0;
    }

    protected void finalize() { close(); }

    private static native long open(String path, boolean forZipFile) throws IOException;

    private static native boolean hasEntry(long handle, String name);

    private static native byte[] readEntry(long handle, String name) throws IOException;

    private static native byte[] readEntryAt(long handle, int index) throws IOException;

    private static native byte[] directory(long handle);

    private static native void release(long handle);
}
