package java.util.zip;

import java.io.IOException;
import java.io.OutputStream;

/** Compresses into the gzip format: a plain header, the deflated data, and a trailer of checksum and size. */
public class GZIPOutputStream extends DeflaterOutputStream {
    private static final byte[] HEADER = {(byte) 0x1f, (byte) 0x8b, Deflater.DEFLATED, 0, 0, 0, 0, 0, 0, 0};

    protected CRC32 crc = new CRC32();

    public GZIPOutputStream(OutputStream out, int size) throws IOException {
        super(out, new Deflater(Deflater.DEFAULT_COMPRESSION, true), size);
        ownsDeflater = true;
        out.write(HEADER);
    }

    public GZIPOutputStream(OutputStream out) throws IOException { this(out, 512); }

    public synchronized void write(byte[] bytes, int start, int length) throws IOException {
        super.write(bytes, start, length);
        crc.update(bytes, start, length);
    }

    public void finish() throws IOException {
        if (def.finished()) return;
        super.finish();
        LittleEndian.put32(out, crc.getValue());
        LittleEndian.put32(out, def.getTotalIn() & 0xFFFFFFFFL);
    }
}
