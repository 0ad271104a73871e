package java.util.zip;

/** The CRC-32 of the zip and gzip formats. */
public class CRC32 implements Checksum {
    static {
        System.loadLibrary("zip");
    }

    private int value = 0;
    private final byte[] single = new byte[1];

    public void update(int b) {
        single[0] = (byte) b;
        value = updateBytes(value, single, 0, 1);
    }

    public void update(byte[] bytes, int start, int length) {
        if ((start | length) < 0 || length > bytes.length - start) throw new ArrayIndexOutOfBoundsException();
        value = updateBytes(value, bytes, start, length);
    }

    public void update(byte[] bytes) { update(bytes, 0, bytes.length); }

    public long getValue() { return value & 0xFFFFFFFFL; }

    public void reset() { value = 0; }

    private static native int updateBytes(int value, byte[] bytes, int start, int length);
}
