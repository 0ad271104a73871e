package java.util.zip;

/** The Adler-32 checksum of the zlib format. */
public class Adler32 extends ZlibChecksum {
    public Adler32() { super(1); }

    int step(int value, byte[] bytes, int start, int length) { return updateBytes(value, bytes, start, length); }

    private static native int updateBytes(int value, byte[] bytes, int start, int length);
}
