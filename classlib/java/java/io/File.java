package java.io;

import java.net.MalformedURLException;
import java.net.URI;
import java.net.URISyntaxException;
import java.net.URL;
import java.util.ArrayList;
import java.util.List;
import java.util.Random;

/**
 * The name of a file or directory, kept without doubled or trailing separators. On Windows a name may begin with a
 * drive (C:\) or a server (\\host), and either slash separates, but it is kept with backslashes.
 */
public class File implements Serializable, Comparable {
    public static final char separatorChar = systemCharacter("file.separator", '/');
    public static final String separator = String.valueOf(separatorChar);
    public static final char pathSeparatorChar = systemCharacter("path.separator", ':');
    public static final String pathSeparator = String.valueOf(pathSeparatorChar);

    private static final boolean WINDOWS = separatorChar == '\\';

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

    /** The file that an absolute, hierarchical "file" URI with a path and nothing else names. */
    public File(URI uri) { this(pathOf(uri)); }

    private static String pathOf(URI uri) {
        if (!uri.isAbsolute()) throw new IllegalArgumentException("URI is not absolute");
        if (uri.isOpaque()) throw new IllegalArgumentException("URI is not hierarchical");
        if (!uri.getScheme().equalsIgnoreCase("file")) throw new IllegalArgumentException("URI scheme is not \"file\"");
        if (uri.getRawAuthority() != null) throw new IllegalArgumentException("URI has an authority component");
        if (uri.getRawFragment() != null) throw new IllegalArgumentException("URI has a fragment component");
        if (uri.getRawQuery() != null) throw new IllegalArgumentException("URI has a query component");
        String path = uri.getPath();
        if (path.length() == 0) throw new IllegalArgumentException("URI path component is empty");
        return path;
    }

    private static String join(String parent, String child) {
        return (parent.endsWith(separator) ? parent : parent.concat(separator)).concat(child);
    }

    private static char systemCharacter(String property, char otherwise) {
        String value = System.getProperty(property);
        return value == null || value.length() == 0 ? otherwise : value.charAt(0);
    }

    private static String normalize(String path) {
        if (WINDOWS) path = windowsForm(path);
        String doubled = separator + separator;
        // The pair that begins a server's name stays.
        for (int at; (at = path.indexOf(doubled, 1)) >= 0;) {
            path = path.substring(0, at).concat(path.substring(at + 1));
        }
        if (path.startsWith(doubled) && !WINDOWS) path = path.substring(1);
        return path.length() > prefixLength(path) && path.endsWith(separator) && path.length() > 1
                ? path.substring(0, path.length() - 1)
                : path;
    }

    /** Backslashes, and no slash in front of a drive, as a URL has it. */
    private static String windowsForm(String path) {
        path = path.replace('/', '\\');
        return path.length() >= 3 && path.charAt(0) == '\\' && isDrive(path, 1) ? path.substring(1) : path;
    }

    private static boolean isDrive(String path, int at) {
        if (path.length() < at + 2 || path.charAt(at + 1) != ':') return false;
        char letter = Character.toUpperCase(path.charAt(at));
        return letter >= 'A' && letter <= 'Z';
    }

    /** The length of the root at the start of a name: / or \, C:\ or C:, or the pair of backslashes of a server. */
    private static int prefixLength(String path) {
        if (!WINDOWS) return path.startsWith(separator) ? 1 : 0;
        if (isDrive(path, 0)) return path.length() > 2 && path.charAt(2) == separatorChar ? 3 : 2;
        if (path.startsWith("\\\\")) return 2;
        return path.startsWith(separator) ? 1 : 0;
    }

    // The name

    public String getPath() { return path; }

    public String getName() {
        return path.substring(Math.max(path.lastIndexOf(separatorChar), prefixLength(path) - 1) + 1);
    }

    public String getParent() {
        int prefix = prefixLength(path);
        int slash = path.lastIndexOf(separatorChar);
        if (path.length() <= prefix) return null;
        if (slash < prefix) return prefix > 0 ? path.substring(0, prefix) : null;
        return path.substring(0, slash);
    }

    public File getParentFile() { return getParent() == null ? null : new File(getParent()); }

    /** On Windows a name needs a drive and its root, or a server, to be absolute. */
    public boolean isAbsolute() {
        int prefix = prefixLength(path);
        return WINDOWS ? prefix == 3 || path.startsWith("\\\\") : prefix == 1;
    }

    /** \name is on the drive of the working directory, and D:name in the working directory if that is on D:. */
    public String getAbsolutePath() {
        if (isAbsolute()) return path;
        String directory = System.getProperty("user.dir");
        if (WINDOWS && prefixLength(path) == 1) return new File(directory.substring(0, 2) + path).path;
        if (WINDOWS && prefixLength(path) == 2) {
            boolean sameDrive = directory.regionMatches(true, 0, path, 0, 2);
            return new File(sameDrive ? directory : path + separator, path.substring(2)).path;
        }
        return new File(directory, path).path;
    }

    public File getAbsoluteFile() { return new File(getAbsolutePath()); }

    public String getCanonicalPath() throws IOException { return canonicalize(getAbsolutePath()); }

    public File getCanonicalFile() throws IOException { return new File(getCanonicalPath()); }

    /** A URL's path always has slashes, and one in front of a drive. */
    public URL toURL() throws MalformedURLException { return new URL("file", "", slashedPath()); }

    /** A "file" URI, whose path quotes the characters that a URI may not hold as they stand. */
    public URI toURI() {
        String path = slashedPath();
        try {
            return new URI("file", null, path.startsWith("//") ? "//" + path : path, null);
        } catch (URISyntaxException impossible) {
            throw new InternalError(impossible.getMessage());
        }
    }

    private String slashedPath() {
        String absolute = isDirectory() ? join(getAbsolutePath(), "") : getAbsolutePath();
        if (WINDOWS) absolute = absolute.replace(separatorChar, '/');
        return absolute.startsWith("/") ? absolute : "/".concat(absolute);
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

    /** Each drive that exists, on Windows. */
    public static File[] listRoots() {
        if (!WINDOWS) return new File[] {new File(separator)};
        List roots = new ArrayList();
        for (char letter = 'A'; letter <= 'Z'; letter++) {
            File root = new File(letter + ":" + separator);
            if (root.isDirectory()) roots.add(root);
        }
        return (File[]) roots.toArray(new File[roots.size()]);
    }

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
