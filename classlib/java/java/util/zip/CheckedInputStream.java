package java.util.zip;

import java.io.FilterInputStream;
import java.io.IOException;
import java.io.InputStream;

/** Keeps a checksum of the bytes read through it. */
public class CheckedInputStream extends FilterInputStream {
    private final Checksum checksum;

    public CheckedInputStream(InputStream in, Checksum checksum) {
        super(in);
        this.checksum = checksum;
    }

    public int read() throws IOException {
        int b = in.read();
        if (b != -1) checksum.update(b);
        return b;
    }

    public int read(byte[] bytes, int start, int length) throws IOException {
        int count = in.read(bytes, start, length);
        if (count > 0) checksum.update(bytes, start, count);
        return count;
    }

    public long skip(long wanted) throws IOException {
        byte[] scratch = new byte[512];
        long skipped = 0;
        while (skipped < wanted) {
            int count = read(scratch, 0, (int) Math.min(wanted - skipped, scratch.length));
            if (count <= 0) break;
            skipped += count;
        }
        return skipped;
    }

    public Checksum getChecksum() { return checksum; }
}
