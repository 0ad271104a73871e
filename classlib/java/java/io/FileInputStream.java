package java.io;

/** Reads a file. */
public class FileInputStream extends InputStream {
    private final FileDescriptor descriptor;
    /** A descriptor that was passed in may have other users, and is not closed by the finalizer. */
    private boolean owned;

    public FileInputStream(String path) throws FileNotFoundException { this(new File(path)); }

    public FileInputStream(File file) throws FileNotFoundException {
        descriptor = new FileDescriptor(file, FileDescriptor.READ);
        owned = true;
    }

    public FileInputStream(FileDescriptor descriptor) {
        if (descriptor == null) throw new NullPointerException();
        this.descriptor = descriptor;
    }

    public int read() throws IOException { return descriptor.read(); }

    public int read(byte[] bytes) throws IOException { return descriptor.read(bytes, 0, bytes.length); }

    public int read(byte[] bytes, int start, int length) throws IOException {
        return descriptor.read(bytes, start, length);
    }

    public long skip(long wanted) throws IOException {
        if (wanted <= 0) return 0;
        return descriptor.seek(wanted, FileDescriptor.FROM_HERE) >= 0 ? wanted : super.skip(wanted);
    }

    public int available() throws IOException { return descriptor.available(); }

    public void close() throws IOException { descriptor.close(); }

    public final FileDescriptor getFD() throws IOException { return descriptor; }

    protected void finalize() throws IOException {
        if (owned) close();
    }
}
