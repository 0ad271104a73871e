package java.util.zip;

import java.io.EOFException;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;

/** The zip and gzip formats keep their numbers low byte first. */
final class LittleEndian {
    private LittleEndian() {}

    static int get16(byte[] bytes, int at) { return bytes[at] & 0xFF | (bytes[at + 1] & 0xFF) << 8; }

    static long get32(byte[] bytes, int at) { return (get16(bytes, at) | (long) get16(bytes, at + 2) << 16); }

    static void put16(OutputStream out, int value) throws IOException {
        out.write(value & 0xFF);
        out.write(value >>> 8 & 0xFF);
    }

    static void put32(OutputStream out, long value) throws IOException {
        put16(out, (int) value & 0xFFFF);
        put16(out, (int) (value >>> 16) & 0xFFFF);
    }

    static void readFully(InputStream in, byte[] bytes, int start, int length) throws IOException {
        while (length > 0) {
            int count = in.read(bytes, start, length);
            if (count == -1) throw new EOFException();
            start += count;
            length -= count;
        }
    }
}
