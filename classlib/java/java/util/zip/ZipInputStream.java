package java.util.zip;

import java.io.EOFException;
import java.io.IOException;
import java.io.InputStream;
import java.io.PushbackInputStream;

/**
 * Reads the entries of a zip archive in the order in which they were written, from their local headers. Each entry's
 * size and checksum are checked when its end is read.
 */
public class ZipInputStream extends InflaterInputStream implements ZipConstants {
    private static final int DESCRIBED_LATER = 8;
    private static final int ENCRYPTED = 1;

    private ZipEntry entry;
    private final CRC32 crc = new CRC32();
    /** Of a stored entry. */
    private long remaining;
    private final byte[] scratch = new byte[512];
    private boolean closed;
    private boolean entryEnded;

    public ZipInputStream(InputStream in) { super(new PushbackInputStream(in, 512), new Inflater(true), 512); }

    private void ensureOpened() throws IOException {
        if (closed) throw new IOException("Stream closed");
    }

    /** The next entry, placed at the start of its data; null after the last. */
    public ZipEntry getNextEntry() throws IOException {
        ensureOpened();
        if (entry != null) closeEntry();
        crc.reset();
        inf.reset();
        entry = readLocalHeader();
        if (entry == null) return null;
        if (entry.method == ZipEntry.STORED) remaining = entry.size;
        entryEnded = false;
        return entry;
    }

    public void closeEntry() throws IOException {
        ensureOpened();
        while (read(scratch, 0, scratch.length) != -1) {}
        entryEnded = true;
    }

    public int available() throws IOException {
        ensureOpened();
        return entryEnded ? 0 : 1;
    }

    public int read(byte[] bytes, int start, int length) throws IOException {
        ensureOpened();
        if ((start | length) < 0 || length > bytes.length - start) throw new IndexOutOfBoundsException();
        if (length == 0) return 0;
        if (entry == null) return -1;
        if (entry.method == ZipEntry.DEFLATED) {
            int count = super.read(bytes, start, length);
            if (count == -1) {
                readEnd(entry);
                entryEnded = true;
                entry = null;
            } else {
                crc.update(bytes, start, count);
            }
            return count;
        }
        if (remaining <= 0) {
            entryEnded = true;
            entry = null;
            return -1;
        }
        int count = in.read(bytes, start, (int) Math.min(length, remaining));
        if (count == -1) throw new ZipException("unexpected EOF");
        crc.update(bytes, start, count);
        remaining -= count;
        if (remaining == 0) checkCrc(entry);
        return count;
    }

    public long skip(long wanted) throws IOException {
        if (wanted < 0) throw new IllegalArgumentException("negative skip length");
        ensureOpened();
        long skipped = 0;
        while (skipped < wanted) {
            int count = read(scratch, 0, (int) Math.min(wanted - skipped, scratch.length));
            if (count == -1) {
                entryEnded = true;
                break;
            }
            skipped += count;
        }
        return skipped;
    }

    public void close() throws IOException {
        if (closed) return;
        super.close();
        closed = true;
    }

    protected ZipEntry createZipEntry(String name) { return new ZipEntry(name); }

    /** Null where the local headers end and the central directory begins. */
    private ZipEntry readLocalHeader() throws IOException {
        byte[] header = new byte[LOCHDR];
        try {
            LittleEndian.readFully(in, header, 0, LOCHDR);
        } catch (EOFException end) {
            return null;
        }
        if (LittleEndian.get32(header, 0) != LOCSIG) return null;
        byte[] name = new byte[LittleEndian.get16(header, LOCNAM)];
        LittleEndian.readFully(in, name, 0, name.length);
        ZipEntry read = createZipEntry(new String(name, "UTF-8"));
        read.version = LittleEndian.get16(header, LOCVER);
        read.flag = LittleEndian.get16(header, LOCFLG);
        if ((read.flag & ENCRYPTED) != 0) throw new ZipException("encrypted ZIP entry not supported");
        read.method = LittleEndian.get16(header, LOCHOW);
        if (read.method != ZipEntry.STORED && read.method != ZipEntry.DEFLATED) {
            throw new ZipException("invalid compression method");
        }
        read.time = LittleEndian.get32(header, LOCTIM);
        if ((read.flag & DESCRIBED_LATER) == 0) {
            read.crc = LittleEndian.get32(header, LOCCRC);
            read.csize = LittleEndian.get32(header, LOCSIZ);
            read.size = LittleEndian.get32(header, LOCLEN);
        } else if (read.method != ZipEntry.DEFLATED) {
            throw new ZipException("only DEFLATED entries can have EXT descriptor");
        }
        int extraLength = LittleEndian.get16(header, LOCEXT);
        if (extraLength > 0) {
            byte[] extra = new byte[extraLength];
            LittleEndian.readFully(in, extra, 0, extraLength);
            read.setExtra(extra);
        }
        return read;
    }

    /** What the inflater did not use belongs to what follows, which may be a descriptor with or without its mark. */
    private void readEnd(ZipEntry ended) throws IOException {
        int unused = inf.getRemaining();
        if (unused > 0) ((PushbackInputStream) in).unread(buf, len - unused, unused);
        if ((ended.flag & DESCRIBED_LATER) != 0) {
            LittleEndian.readFully(in, scratch, 0, EXTHDR);
            if (LittleEndian.get32(scratch, 0) != EXTSIG) {
                ended.crc = LittleEndian.get32(scratch, 0);
                ended.csize = LittleEndian.get32(scratch, EXTSIZ - EXTCRC);
                ended.size = LittleEndian.get32(scratch, EXTLEN - EXTCRC);
                ((PushbackInputStream) in).unread(scratch, EXTHDR - EXTCRC, EXTCRC);
            } else {
                ended.crc = LittleEndian.get32(scratch, EXTCRC);
                ended.csize = LittleEndian.get32(scratch, EXTSIZ);
                ended.size = LittleEndian.get32(scratch, EXTLEN);
            }
        }
        long size = inf.getTotalOut() & 0xFFFFFFFFL;
        long storedSize = inf.getTotalIn() & 0xFFFFFFFFL;
        if (ended.size != size) {
            throw new ZipException("invalid entry size (expected " + ended.size + " but got " + size + " bytes)");
        }
        if (ended.csize != storedSize) {
            throw new ZipException("invalid entry compressed size (expected " + ended.csize + " but got " + storedSize
                                   + " bytes)");
        }
        checkCrc(ended);
    }

    private void checkCrc(ZipEntry ended) throws ZipException {
        if (ended.crc != crc.getValue()) {
            throw new ZipException("invalid entry CRC (expected 0x" + Long.toHexString(ended.crc) + " but got 0x"
                                   + Long.toHexString(crc.getValue()) + ")");
        }
    }
}
