package java.util.zip;

import java.io.ByteArrayInputStream;
import java.io.File;
import java.io.IOException;
import java.io.InputStream;
import java.io.UnsupportedEncodingException;
import java.util.Enumeration;
import java.util.Hashtable;
import java.util.NoSuchElementException;
import sun.misc.Archive;

/**
 * A zip archive opened for reading. Its table of contents is read and checked when it is opened; an entry's data is
 * read, decompressed and checked against its checksum when a stream on it is asked for.
 */
public class ZipFile implements ZipConstants {
    public static final int OPEN_READ = 1;
    public static final int OPEN_DELETE = 4;

    private final String name;
    /** Null once closed. */
    private Archive archive;
    private final ZipEntry[] entries;
    /** The place in the directory of the first entry of each name. */
    private final Hashtable named = new Hashtable();

    public ZipFile(String name) throws IOException { this(new File(name), OPEN_READ); }

    public ZipFile(File file) throws ZipException, IOException { this(file, OPEN_READ); }

    public ZipFile(File file, int mode) throws IOException {
        if ((mode & OPEN_READ) == 0 || (mode & ~(OPEN_READ | OPEN_DELETE)) != 0) {
            throw new IllegalArgumentException("Illegal mode: 0x" + Integer.toHexString(mode));
        }
        name = file.getPath();
        archive = new Archive(name, true);
        try {
            entries = readEntries(archive.directory());
        } catch (IOException failure) {
            archive.close();
            throw failure;
        }
        for (int i = entries.length - 1; i >= 0; i--) named.put(entries[i].name, new Integer(i));
        // The archive stays open on the file's contents after its name is gone.
        if ((mode & OPEN_DELETE) != 0) file.delete();
    }

    private static ZipEntry[] readEntries(byte[] directory) throws UnsupportedEncodingException {
        int count = 0;
        for (int at = 0; at < directory.length; count++) at += recordSize(directory, at);
        ZipEntry[] entries = new ZipEntry[count];
        for (int at = 0, i = 0; i < count; i++) {
            entries[i] = readEntry(directory, at);
            at += recordSize(directory, at);
        }
        return entries;
    }

    private static int recordSize(byte[] directory, int at) {
        return CENHDR + LittleEndian.get16(directory, at + CENNAM) + LittleEndian.get16(directory, at + CENEXT)
            + LittleEndian.get16(directory, at + CENCOM);
    }

    private static ZipEntry readEntry(byte[] record, int at) throws UnsupportedEncodingException {
        int nameLength = LittleEndian.get16(record, at + CENNAM);
        int extraLength = LittleEndian.get16(record, at + CENEXT);
        int commentLength = LittleEndian.get16(record, at + CENCOM);
        int nameStart = at + CENHDR;
        ZipEntry entry = new ZipEntry(new String(record, nameStart, nameLength, "UTF-8"));
        entry.version = LittleEndian.get16(record, at + CENVER);
        entry.flag = LittleEndian.get16(record, at + CENFLG);
        entry.method = LittleEndian.get16(record, at + CENHOW);
        entry.time = LittleEndian.get32(record, at + CENTIM);
        entry.crc = LittleEndian.get32(record, at + CENCRC);
        entry.csize = LittleEndian.get32(record, at + CENSIZ);
        entry.size = LittleEndian.get32(record, at + CENLEN);
        entry.offset = LittleEndian.get32(record, at + CENOFF);
        if (extraLength > 0) {
            entry.extra = new byte[extraLength];
            System.arraycopy(record, nameStart + nameLength, entry.extra, 0, extraLength);
        }
        if (commentLength > 0) {
            entry.comment = new String(record, nameStart + nameLength + extraLength, commentLength, "UTF-8");
        }
        return entry;
    }

    private synchronized Archive openArchive() {
        if (archive == null) throw new IllegalStateException("zip file closed");
        return archive;
    }

    /** The entry of that name, or else of that name as a directory; null if there is neither. */
    public ZipEntry getEntry(String name) {
        if (name == null) throw new NullPointerException("name");
        openArchive();
        Integer index = (Integer) named.get(name);
        if (index == null && !name.endsWith("/")) index = (Integer) named.get(name + "/");
        return index == null ? null : (ZipEntry) entries[index.intValue()].clone();
    }

    /**
     * The data of the first entry of that name, or null if there is none. Entries are found by their names as read,
     * so that one whose name is not proper UTF-8 can be read too.
     */
    public InputStream getInputStream(ZipEntry entry) throws IOException {
        if (entry == null) throw new NullPointerException("entry");
        Archive open = openArchive();
        Integer index = (Integer) named.get(entry.name);
        byte[] data = index == null ? null : open.readAt(index.intValue());
        return data == null ? null : new ByteArrayInputStream(data);
    }

    public String getName() { return name; }

    public Enumeration entries() {
        openArchive();
        return new Enumeration() {
            private int next;

            public boolean hasMoreElements() {
                openArchive();
                return next < entries.length;
            }

            public Object nextElement() {
                if (!hasMoreElements()) throw new NoSuchElementException();
                return entries[next++].clone();
            }
        };
    }

    public int size() {
        openArchive();
        return entries.length;
    }

    public void close() throws IOException {
        Archive open;
        synchronized (this) {
            open = archive;
            archive = null;
        }
        if (open != null) open.close();
    }

    protected void finalize() throws IOException { close(); }
}
