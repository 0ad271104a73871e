package java.util.zip;

import java.io.EOFException;
import java.io.IOException;
import java.io.InputStream;

/** Decompresses a stream in the gzip format and checks its trailer. Only the first member is read. */
public class GZIPInputStream extends InflaterInputStream {
    public static final int GZIP_MAGIC = 0x8b1f;

    private static final int FHCRC = 2;
    private static final int FEXTRA = 4;
    private static final int FNAME = 8;
    private static final int FCOMMENT = 16;

    protected CRC32 crc = new CRC32();
    protected boolean eos;
    private boolean closed;

    public GZIPInputStream(InputStream in, int size) throws IOException {
        super(in, new Inflater(true), size);
        readHeader();
    }

    public GZIPInputStream(InputStream in) throws IOException { this(in, 512); }

    public int read(byte[] bytes, int start, int length) throws IOException {
        if (closed) throw new IOException("Stream closed");
        if (eos) return -1;
        int count = super.read(bytes, start, length);
        if (count == -1) {
            readTrailer();
            eos = true;
        } else {
            crc.update(bytes, start, count);
        }
        return count;
    }

    public void close() throws IOException {
        if (closed) return;
        inf.end();
        closed = true;
        super.close();
    }

    private void readHeader() throws IOException {
        CheckedInputStream header = new CheckedInputStream(in, crc);
        crc.reset();
        if (readShort(header) != GZIP_MAGIC) throw new IOException("Not in GZIP format");
        if (readByte(header) != 8) throw new IOException("Unsupported compression method");
        int flags = readByte(header);
        skip(header, 6);
        if ((flags & FEXTRA) != 0) skip(header, readShort(header));
        if ((flags & FNAME) != 0) while (readByte(header) != 0) {}
        if ((flags & FCOMMENT) != 0) while (readByte(header) != 0) {}
        if ((flags & FHCRC) != 0) {
            int expected = (int) crc.getValue() & 0xFFFF;
            if (readShort(header) != expected) throw new IOException("Corrupt GZIP header");
        }
        crc.reset();
    }

    /** The trailer may begin among the bytes that the inflater did not use. */
    private void readTrailer() throws IOException {
        byte[] trailer = new byte[8];
        int held = Math.min(inf.getRemaining(), trailer.length);
        System.arraycopy(buf, len - inf.getRemaining(), trailer, 0, held);
        LittleEndian.readFully(in, trailer, held, trailer.length - held);
        long size = inf.getTotalOut() & 0xFFFFFFFFL;
        if (LittleEndian.get32(trailer, 0) != crc.getValue() || LittleEndian.get32(trailer, 4) != size) {
            throw new IOException("Corrupt GZIP trailer");
        }
    }

    private static int readByte(InputStream in) throws IOException {
        int b = in.read();
        if (b == -1) throw new EOFException();
        return b;
    }

    private static int readShort(InputStream in) throws IOException { return readByte(in) | readByte(in) << 8; }

    private static void skip(InputStream in, int count) throws IOException {
        while (count-- > 0) readByte(in);
    }
}
