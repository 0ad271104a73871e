package java.util.zip;

/** The CRC-32 of the zip and gzip formats. */
public class CRC32 extends ZlibChecksum {
    public CRC32() { super(0); }

    int step(int value, byte[] bytes, int start, int length) { return updateBytes(value, bytes, start, length); }

    private static native int updateBytes(int value, byte[] bytes, int start, int length);
}
