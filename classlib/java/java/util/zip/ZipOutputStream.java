package java.util.zip;

import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.OutputStream;
import java.io.UnsupportedEncodingException;
import java.util.Hashtable;
import java.util.Vector;

/**
 * Writes a zip archive. A deflated entry whose size and checksum are not given beforehand is followed by a data
 * descriptor; a stored entry must have them given. The central directory is written by {@link #finish}.
 */
public class ZipOutputStream extends DeflaterOutputStream implements ZipConstants {
    public static final int STORED = ZipEntry.STORED;
    public static final int DEFLATED = ZipEntry.DEFLATED;

    private static final int DESCRIBED_LATER = 8;

    private ZipEntry entry;
    private final Vector written = new Vector();
    private final Hashtable names = new Hashtable();
    private final CRC32 crc = new CRC32();
    /** A header or record, gathered to be written at once. */
    private final ByteArrayOutputStream record = new ByteArrayOutputStream();
    /** Bytes written so far, and where the current entry's data began. */
    private long position;
    private long dataStart;
    private byte[] comment;
    private int method = DEFLATED;
    private boolean finished;
    private boolean closed;

    public ZipOutputStream(OutputStream out) {
        super(out, new Deflater(Deflater.DEFAULT_COMPRESSION, true));
        ownsDeflater = true;
    }

    private void ensureOpened() throws IOException {
        if (closed) throw new IOException("Stream closed");
    }

    private static byte[] utf8(String text) {
        try {
            return text.getBytes("UTF-8");
        } catch (UnsupportedEncodingException impossible) {
            throw new InternalError();
        }
    }

    public void setComment(String comment) {
        byte[] bytes = comment == null ? null : utf8(comment);
        if (bytes != null && bytes.length > 0xFFFF) throw new IllegalArgumentException("ZIP file comment too long.");
        this.comment = bytes;
    }

    public void setMethod(int method) {
        if (method != STORED && method != DEFLATED) throw new IllegalArgumentException("invalid compression method");
        this.method = method;
    }

    public void setLevel(int level) { def.setLevel(level); }

    public void putNextEntry(ZipEntry next) throws IOException {
        ensureOpened();
        if (entry != null) closeEntry();
        if (next.time == -1) next.setTime(System.currentTimeMillis());
        if (next.method == -1) next.method = method;
        if (next.method == DEFLATED) {
            boolean known = next.size != -1 && next.csize != -1 && next.crc != -1;
            next.flag = known ? 0 : DESCRIBED_LATER;
            next.version = 20;
        } else if (next.method == STORED) {
            if (next.size == -1) {
                next.size = next.csize;
            } else if (next.csize == -1) {
                next.csize = next.size;
            } else if (next.size != next.csize) {
                throw new ZipException("STORED entry where compressed != uncompressed size");
            }
            if (next.size == -1 || next.crc == -1) {
                throw new ZipException("STORED entry missing size, compressed size, or crc-32");
            }
            next.version = 10;
            next.flag = 0;
        } else {
            throw new ZipException("unsupported compression method");
        }
        if (names.containsKey(next.name)) throw new ZipException("duplicate entry: " + next.name);
        names.put(next.name, next);
        next.offset = position;
        writeLocalHeader(next);
        written.addElement(next);
        entry = next;
        dataStart = position;
    }

    public void closeEntry() throws IOException {
        ensureOpened();
        ZipEntry current = entry;
        if (current == null) return;
        if (current.method == DEFLATED) {
            super.finish();
            long size = def.getTotalIn() & 0xFFFFFFFFL;
            long storedSize = def.getTotalOut() & 0xFFFFFFFFL;
            if ((current.flag & DESCRIBED_LATER) == 0) {
                check("size", current.size, size);
                check("compressed size", current.csize, storedSize);
                checkCrc(current);
            } else {
                current.size = size;
                current.csize = storedSize;
                current.crc = crc.getValue();
                writeDescriptor(current);
            }
            def.reset();
            position += storedSize;
        } else {
            check("size", current.size, position - dataStart);
            checkCrc(current);
        }
        crc.reset();
        entry = null;
    }

    private static void check(String what, long expected, long actual) throws ZipException {
        if (expected != actual) {
            throw new ZipException("invalid entry " + what + " (expected " + expected + " but got " + actual
                                   + " bytes)");
        }
    }

    private void checkCrc(ZipEntry current) throws ZipException {
        if (current.crc != crc.getValue()) {
            throw new ZipException("invalid entry crc-32 (expected 0x" + Long.toHexString(current.crc) + " but got 0x"
                                   + Long.toHexString(crc.getValue()) + ")");
        }
    }

    public synchronized void write(byte[] bytes, int start, int length) throws IOException {
        ensureOpened();
        if ((start | length) < 0 || length > bytes.length - start) throw new IndexOutOfBoundsException();
        if (length == 0) return;
        if (entry == null) throw new ZipException("no current ZIP entry");
        if (entry.method == DEFLATED) {
            super.write(bytes, start, length);
        } else {
            if (position + length - dataStart > entry.size) {
                throw new ZipException("attempt to write past end of STORED entry");
            }
            out.write(bytes, start, length);
            position += length;
        }
        crc.update(bytes, start, length);
    }

    /** Ends the last entry and writes the central directory; the stream beneath stays open. */
    public void finish() throws IOException {
        ensureOpened();
        if (finished) return;
        if (entry != null) closeEntry();
        if (written.size() < 1) throw new ZipException("ZIP file must have at least one entry");
        long directoryStart = position;
        for (int i = 0; i < written.size(); i++) writeDirectoryRecord((ZipEntry) written.elementAt(i));
        writeEnd(directoryStart, position - directoryStart);
        finished = true;
    }

    public void close() throws IOException {
        if (closed) return;
        super.close();
        closed = true;
    }

    private void writeLocalHeader(ZipEntry next) throws IOException {
        byte[] name = utf8(next.name);
        put32(LOCSIG);
        put16(next.version);
        put16(next.flag);
        put16(next.method);
        put32(next.time);
        boolean later = (next.flag & DESCRIBED_LATER) != 0;
        put32(later ? 0 : next.crc);
        put32(later ? 0 : next.csize);
        put32(later ? 0 : next.size);
        put16(name.length);
        put16(next.extra == null ? 0 : next.extra.length);
        putBytes(name);
        if (next.extra != null) putBytes(next.extra);
        emitRecord();
    }

    private void writeDescriptor(ZipEntry ended) throws IOException {
        put32(EXTSIG);
        put32(ended.crc);
        put32(ended.csize);
        put32(ended.size);
        emitRecord();
    }

    private void writeDirectoryRecord(ZipEntry recorded) throws IOException {
        byte[] name = utf8(recorded.name);
        byte[] note = recorded.comment == null ? new byte[0] : utf8(recorded.comment);
        put32(CENSIG);
        put16(recorded.version);
        put16(recorded.version);
        put16(recorded.flag);
        put16(recorded.method);
        put32(recorded.time);
        put32(recorded.crc);
        put32(recorded.csize);
        put32(recorded.size);
        put16(name.length);
        put16(recorded.extra == null ? 0 : recorded.extra.length);
        put16(Math.min(note.length, 0xFFFF));
        put16(0);
        put16(0);
        put32(0);
        put32(recorded.offset);
        putBytes(name);
        if (recorded.extra != null) putBytes(recorded.extra);
        record.write(note, 0, Math.min(note.length, 0xFFFF));
        emitRecord();
    }

    private void writeEnd(long directoryStart, long directorySize) throws IOException {
        put32(ENDSIG);
        put16(0);
        put16(0);
        put16(written.size());
        put16(written.size());
        put32(directorySize);
        put32(directoryStart);
        put16(comment == null ? 0 : comment.length);
        if (comment != null) putBytes(comment);
        emitRecord();
    }

    private void put16(int value) throws IOException { LittleEndian.put16(record, value); }

    private void put32(long value) throws IOException { LittleEndian.put32(record, value); }

    private void putBytes(byte[] bytes) { record.write(bytes, 0, bytes.length); }

    private void emitRecord() throws IOException {
        position += record.size();
        record.writeTo(out);
        record.reset();
    }
}
