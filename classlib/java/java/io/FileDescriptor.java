package java.io;

/** An open file of the operating system. The operations of all file streams are here. */
public final class FileDescriptor {
    public static final FileDescriptor in = new FileDescriptor(0);
    public static final FileDescriptor out = new FileDescriptor(1);
    public static final FileDescriptor err = new FileDescriptor(2);

    // The ways to open a file; the native code has the same list.
    static final int READ = 0;
    static final int REPLACE = 1;
    static final int APPEND = 2;
    static final int UPDATE = 3;
    static final int UPDATE_SYNCHRONOUSLY = 4;

    // The origins of a seek.
    static final int FROM_START = 0;
    static final int FROM_HERE = 1;

    private static final int CLOSED = -1;

    private int fd;

    public FileDescriptor() { fd = CLOSED; }

    private FileDescriptor(int fd) { this.fd = fd; }

    FileDescriptor(File file, int mode) throws FileNotFoundException { fd = openFile(file.getPath(), mode); }

    public boolean valid() { return fd != CLOSED; }

    public void sync() throws SyncFailedException { syncFile(fd); }

    int read() throws IOException {
        byte[] one = new byte[1];
        return readFile(fd, one, 0, 1) < 0 ? -1 : one[0] & 0xFF;
    }

    int read(byte[] bytes, int start, int length) throws IOException {
        Ranges.check(start, length, bytes.length);
        return length == 0 ? 0 : readFile(fd, bytes, start, length);
    }

    void write(int value) throws IOException { writeFile(fd, new byte[] {(byte) value}, 0, 1); }

    void write(byte[] bytes, int start, int length) throws IOException {
        Ranges.check(start, length, bytes.length);
        writeFile(fd, bytes, start, length);
    }

    int available() throws IOException { return (int) Math.min(availableInFile(fd), Integer.MAX_VALUE); }

    /** Answers the new position, or -1 if the file is a pipe or terminal. */
    long seek(long distance, int origin) throws IOException { return seekFile(fd, distance, origin); }

    long length() throws IOException { return lengthOfFile(fd); }

    void setLength(long length) throws IOException { setLengthOfFile(fd, length); }

    synchronized void close() throws IOException {
        int closing = fd;
        fd = CLOSED;
        if (closing != CLOSED) closeFile(closing);
    }

    private static native int openFile(String path, int mode) throws FileNotFoundException;

    private static native int readFile(int fd, byte[] bytes, int start, int length) throws IOException;

    private static native void writeFile(int fd, byte[] bytes, int start, int length) throws IOException;

    private static native long availableInFile(int fd) throws IOException;

    private static native long seekFile(int fd, long distance, int origin) throws IOException;

    private static native long lengthOfFile(int fd) throws IOException;

    private static native void setLengthOfFile(int fd, long length) throws IOException;

    private static native void syncFile(int fd) throws SyncFailedException;

    private static native void closeFile(int fd) throws IOException;
}
