package java.util.zip;

import java.util.Date;

/** An entry of a zip archive. A field that is not known is -1, or null. */
public class ZipEntry implements ZipConstants, Cloneable {
    public static final int STORED = 0;
    public static final int DEFLATED = 8;

    String name;
    /** In the archive's form: local date and time to two seconds, packed into 32 bits. */
    long time = -1;
    long crc = -1;
    long size = -1;
    long csize = -1;
    int method = -1;
    byte[] extra;
    String comment;
    /** What ZipOutputStream writes: the general-purpose flags, the version needed, the local header's place. */
    int flag;
    int version;
    long offset;

    public ZipEntry(String name) {
        if (name == null) throw new NullPointerException();
        if (name.length() > 0xFFFF) throw new IllegalArgumentException("entry name too long");
        this.name = name;
    }

    public ZipEntry(ZipEntry other) {
        name = other.name;
        time = other.time;
        crc = other.crc;
        size = other.size;
        csize = other.csize;
        method = other.method;
        extra = other.extra;
        comment = other.comment;
    }

    public String getName() { return name; }

    public void setTime(long time) { this.time = javaToDosTime(time); }

    public long getTime() { return time == -1 ? -1 : dosToJavaTime(time); }

    public void setSize(long size) {
        if (size < 0 || size > 0xFFFFFFFFL) throw new IllegalArgumentException("invalid entry size");
        this.size = size;
    }

    public long getSize() { return size; }

    public long getCompressedSize() { return csize; }

    public void setCompressedSize(long size) { csize = size; }

    public void setCrc(long crc) {
        if (crc < 0 || crc > 0xFFFFFFFFL) throw new IllegalArgumentException("invalid entry crc-32");
        this.crc = crc;
    }

    public long getCrc() { return crc; }

    public void setMethod(int method) {
        if (method != STORED && method != DEFLATED) throw new IllegalArgumentException("invalid compression method");
        this.method = method;
    }

    public int getMethod() { return method; }

    public void setExtra(byte[] extra) {
        if (extra != null && extra.length > 0xFFFF) throw new IllegalArgumentException("invalid extra field length");
        this.extra = extra;
    }

    public byte[] getExtra() { return extra; }

    public void setComment(String comment) {
        if (comment != null && comment.length() > 0xFFFF) {
            throw new IllegalArgumentException("invalid entry comment length");
        }
        this.comment = comment;
    }

    public String getComment() { return comment; }

    public boolean isDirectory() { return name.endsWith("/"); }

    public String toString() { return name; }

    public int hashCode() { return name.hashCode(); }

    public Object clone() {
        try {
            ZipEntry copy = (ZipEntry) super.clone();
            if (extra != null) copy.extra = (byte[]) extra.clone();
            return copy;
        } catch (CloneNotSupportedException impossible) {
            throw new InternalError();
        }
    }

    private static long dosToJavaTime(long dos) {
        int packed = (int) dos;
        Date date = new Date((packed >> 25 & 0x7F) + 80, (packed >> 21 & 0x0F) - 1, packed >> 16 & 0x1F,
                             packed >> 11 & 0x1F, packed >> 5 & 0x3F, packed << 1 & 0x3E);
        return date.getTime();
    }

    /** The format begins in 1980: an earlier time becomes its first day. */
    private static long javaToDosTime(long time) {
        Date date = new Date(time);
        int year = date.getYear() + 1900;
        if (year < 1980) return 1 << 21 | 1 << 16;
        int packed = (year - 1980) << 25 | (date.getMonth() + 1) << 21 | date.getDate() << 16 | date.getHours() << 11
                     | date.getMinutes() << 5 | date.getSeconds() >> 1;
        return packed & 0xFFFFFFFFL;
    }
}
