package java.io;

import java.net.MalformedURLException;
import java.net.URL;
import java.util.ArrayList;
import java.util.List;
import java.util.Random;

/** The name of a file or directory, kept without doubled or trailing separators. */
public class File implements Serializable, Comparable {
    public static final char separatorChar = '/';
    public static final String separator = "/";
    public static final char pathSeparatorChar = ':';
    public static final String pathSeparator = ":";

    // The kinds of file and of access; the native code has the same values.
    private static final int MISSING = 0;
    private static final int REGULAR = 1;
    private static final int DIRECTORY = 2;
    private static final int READABLE = 4;
    private static final int WRITABLE = 2;

    private static Random nameGenerator;

    private final String path;

    public File(String path) { this.path = normalize(path); }

    public File(String parent, String child) { path = normalize(parent == null ? child : join(parent, child)); }

    public File(File parent, String child) { this(parent == null ? null : parent.path, child); }

    private static String join(String parent, String child) {
        return (parent.endsWith(separator) ? parent : parent.concat(separator)).concat(child);
    }

    private static String normalize(String path) {
        for (int at; (at = path.indexOf("//")) >= 0;) path = path.substring(0, at).concat(path.substring(at + 1));
        return path.length() > 1 && path.endsWith(separator) ? path.substring(0, path.length() - 1) : path;
    }

    // The name

    public String getPath() { return path; }

    public String getName() { return path.substring(path.lastIndexOf(separatorChar) + 1); }

    public String getParent() {
        int slash = path.lastIndexOf(separatorChar);
        return slash < 0 || path.length() == 1 ? null : path.substring(0, Math.max(slash, 1));
    }

    public File getParentFile() { return getParent() == null ? null : new File(getParent()); }

    public boolean isAbsolute() { return path.startsWith(separator); }

    public String getAbsolutePath() {
        return isAbsolute() ? path : new File(System.getProperty("user.dir"), path).path;
    }

    public File getAbsoluteFile() { return new File(getAbsolutePath()); }

    public String getCanonicalPath() throws IOException { return canonicalize(getAbsolutePath()); }

    public File getCanonicalFile() throws IOException { return new File(getCanonicalPath()); }

    public URL toURL() throws MalformedURLException {
        return new URL("file", "", isDirectory() ? join(getAbsolutePath(), "") : getAbsolutePath());
    }

    public int compareTo(File other) { return path.compareTo(other.path); }

    public int compareTo(Object other) { return compareTo((File) other); }

    public boolean equals(Object other) { return other instanceof File && ((File) other).path.equals(path); }

    public int hashCode() { return path.hashCode() ^ 1234321; }

    public String toString() { return path; }

    // Attributes

    public boolean exists() { return kindOf(path) != MISSING; }

    public boolean isFile() { return kindOf(path) == REGULAR; }

    public boolean isDirectory() { return kindOf(path) == DIRECTORY; }

    public boolean isHidden() { return getName().startsWith("."); }

    public boolean canRead() { return allows(path, READABLE); }

    public boolean canWrite() { return allows(path, WRITABLE); }

    public long length() { return sizeOf(path); }

    public long lastModified() { return modificationTimeOf(path); }

    public boolean setLastModified(long millis) {
        if (millis < 0) throw new IllegalArgumentException("Negative time");
        return setModificationTime(path, millis);
    }

    public boolean setReadOnly() { return forbidWriting(path); }

    // Directories

    public String[] list() { return namesIn(path); }

    public String[] list(FilenameFilter filter) {
        String[] names = list();
        if (names == null || filter == null) return names;
        List accepted = new ArrayList();
        for (int i = 0; i < names.length; i++) {
            if (filter.accept(this, names[i])) accepted.add(names[i]);
        }
        return (String[]) accepted.toArray(new String[accepted.size()]);
    }

    public File[] listFiles() { return children(list(), null); }

    public File[] listFiles(FilenameFilter filter) { return children(list(filter), null); }

    public File[] listFiles(FileFilter filter) { return children(list(), filter); }

    private File[] children(String[] names, FileFilter filter) {
        if (names == null) return null;
        List accepted = new ArrayList();
        for (int i = 0; i < names.length; i++) {
            File child = new File(this, names[i]);
            if (filter == null || filter.accept(child)) accepted.add(child);
        }
        return (File[]) accepted.toArray(new File[accepted.size()]);
    }

    public static File[] listRoots() { return new File[] {new File(separator)}; }

    // Creating and removing

    public boolean createNewFile() throws IOException { return createExclusively(path, false); }

    public boolean mkdir() { return makeDirectory(path); }

    public boolean mkdirs() {
        if (exists()) return false;
        File parent = getParentFile();
        if (parent != null) parent.mkdirs();
        return mkdir();
    }

    public boolean renameTo(File target) { return rename(path, target.path); }

    public boolean delete() { return remove(path); }

    public void deleteOnExit() { removeAtExit(getAbsolutePath()); }

    public static File createTempFile(String prefix, String suffix) throws IOException {
        return createTempFile(prefix, suffix, null);
    }

    public static File createTempFile(String prefix, String suffix, File directory) throws IOException {
        if (prefix.length() < 3) throw new IllegalArgumentException("Prefix string too short");
        if (suffix == null) suffix = ".tmp";
        if ((prefix + suffix).indexOf(separatorChar) >= 0) throw new IOException("Unable to create temporary file");
        if (directory == null) directory = new File(System.getProperty("java.io.tmpdir"));
        while (true) {
            File candidate = new File(directory, prefix + randomNumber() + suffix);
            if (createExclusively(candidate.path, true)) return candidate;
        }
    }

    private static synchronized int randomNumber() {
        if (nameGenerator == null) nameGenerator = new Random();
        return nameGenerator.nextInt(Integer.MAX_VALUE);
    }

    private static native String canonicalize(String path) throws IOException;

    private static native int kindOf(String path);

    private static native boolean allows(String path, int access);

    private static native long sizeOf(String path);

    private static native long modificationTimeOf(String path);

    private static native boolean setModificationTime(String path, long millis);

    private static native boolean forbidWriting(String path);

    private static native String[] namesIn(String path);

    private static native boolean createExclusively(String path, boolean ownerOnly) throws IOException;

    private static native boolean makeDirectory(String path);

    private static native boolean rename(String from, String to);

    private static native boolean remove(String path);

    private static synchronized native void removeAtExit(String path);
}
