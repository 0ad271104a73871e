package java.lang;

import java.io.FileDescriptor;
import java.io.FileOutputStream;
import java.io.IOException;

/**
 * What lies beneath {@code System.out} and {@code System.err}. Arrays are written at once, so that printed text keeps
 * its place among the output of other streams and of native code; only single bytes are gathered.
 */
final class StandardOutput extends FileOutputStream {
    private final byte[] gathered = new byte[512];
    private int count;

    StandardOutput(FileDescriptor descriptor) { super(descriptor); }

    public synchronized void write(int value) throws IOException {
        if (count == gathered.length) flush();
        gathered[count++] = (byte) value;
    }

    public void write(byte[] bytes, int start, int length) throws IOException {
        if (count > 0) flush();
        super.write(bytes, start, length);
    }

    public void write(byte[] bytes) throws IOException { write(bytes, 0, bytes.length); }

    // The lock is taken only if there is something to write, so that a blocked writer cannot hold up the exit.
    public void flush() throws IOException {
        if (count == 0) return;
        synchronized (this) {
            int length = count;
            count = 0;
            super.write(gathered, 0, length);
        }
    }

    void flushAtExit() {
        try {
            flush();
        } catch (IOException closed) {
            // Nobody is left to tell.
        }
    }
}
