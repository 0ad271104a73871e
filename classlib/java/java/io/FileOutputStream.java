package java.io;

/** Writes a file. */
public class FileOutputStream extends OutputStream {
    private final FileDescriptor descriptor;
    /** A descriptor that was passed in may have other users, and is not closed by the finalizer. */
    private boolean owned;

    public FileOutputStream(String path) throws FileNotFoundException { this(new File(path), false); }

    public FileOutputStream(String path, boolean append) throws FileNotFoundException { this(new File(path), append); }

    public FileOutputStream(File file) throws FileNotFoundException { this(file, false); }

    public FileOutputStream(File file, boolean append) throws FileNotFoundException {
        descriptor = new FileDescriptor(file, append ? FileDescriptor.APPEND : FileDescriptor.REPLACE);
        owned = true;
    }

    public FileOutputStream(FileDescriptor descriptor) {
        if (descriptor == null) throw new NullPointerException();
        this.descriptor = descriptor;
    }

    public void write(int value) throws IOException { descriptor.write(value); }

    public void write(byte[] bytes) throws IOException { descriptor.write(bytes, 0, bytes.length); }

    public void write(byte[] bytes, int start, int length) throws IOException {
        descriptor.write(bytes, start, length);
    }

    public void close() throws IOException { descriptor.close(); }

    public final FileDescriptor getFD() throws IOException { return descriptor; }

    protected void finalize() throws IOException {
        if (owned) close();
    }
}
