package java.util.zip;

/** A checksum that zlib computes; each kind gives its first value and its native step. */
abstract class ZlibChecksum implements Checksum {
    static {
        System.loadLibrary("zip");
    }

    private final int first;
    private int value;
    private final byte[] single = new byte[1];

    ZlibChecksum(int first) {
        this.first = first;
        value = first;
    }

    abstract int step(int value, byte[] bytes, int start, int length);

    public void update(int b) {
        single[0] = (byte) b;
        value = step(value, single, 0, 1);
    }

    public void update(byte[] bytes, int start, int length) {
        if ((start | length) < 0 || length > bytes.length - start) throw new ArrayIndexOutOfBoundsException();
        value = step(value, bytes, start, length);
    }

    public void update(byte[] bytes) { update(bytes, 0, bytes.length); }

    public long getValue() { return value & 0xFFFFFFFFL; }

    public void reset() { value = first; }
}
