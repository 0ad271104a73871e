package java.io;

/** Reads primitive values, most significant byte first. */
public class DataInputStream extends FilterInputStream implements DataInput {
    private final byte[] scratch = new byte[8];

    public DataInputStream(InputStream in) { super(in); }

    public final int read(byte[] bytes) throws IOException { return in.read(bytes, 0, bytes.length); }

    public final int read(byte[] bytes, int start, int length) throws IOException {
        return in.read(bytes, start, length);
    }

    public final void readFully(byte[] bytes) throws IOException { readFully(bytes, 0, bytes.length); }

    public final void readFully(byte[] bytes, int start, int length) throws IOException {
        Ranges.check(start, length, bytes.length);
        for (int count; length > 0; start += count, length -= count) {
            count = in.read(bytes, start, length);
            if (count < 0) throw new EOFException();
        }
    }

    public final int skipBytes(int wanted) throws IOException {
        int total = 0;
        for (int count; total < wanted && (count = (int) in.skip(wanted - total)) > 0;) total += count;
        return total;
    }

    public final int readUnsignedByte() throws IOException {
        int value = in.read();
        if (value < 0) throw new EOFException();
        return value;
    }

    public final boolean readBoolean() throws IOException { return readUnsignedByte() != 0; }

    public final byte readByte() throws IOException { return (byte) readUnsignedByte(); }

    public final int readUnsignedShort() throws IOException { return readUnsignedByte() << 8 | readUnsignedByte(); }

    public final short readShort() throws IOException { return (short) readUnsignedShort(); }

    public final char readChar() throws IOException { return (char) readUnsignedShort(); }

    public final int readInt() throws IOException {
        readFully(scratch, 0, 4);
        return intAt(0);
    }

    public final long readLong() throws IOException {
        readFully(scratch, 0, 8);
        return (long) intAt(0) << 32 | intAt(4) & 0xFFFFFFFFL;
    }

    private int intAt(int at) {
        byte[] bytes = scratch;
        return bytes[at] << 24 | (bytes[at + 1] & 0xFF) << 16 | (bytes[at + 2] & 0xFF) << 8 | bytes[at + 3] & 0xFF;
    }

    public final float readFloat() throws IOException { return Float.intBitsToFloat(readInt()); }

    public final double readDouble() throws IOException { return Double.longBitsToDouble(readLong()); }

    /** @deprecated Does not decode: every byte becomes one character. */
    public final String readLine() throws IOException {
        int ch = in.read();
        if (ch < 0) return null;
        StringBuffer line = new StringBuffer();
        for (; ch >= 0 && ch != '\n' && ch != '\r'; ch = in.read()) line.append((char) ch);
        if (ch == '\r' && (ch = in.read()) >= 0 && ch != '\n') {
            if (!(in instanceof PushbackInputStream)) in = new PushbackInputStream(in);
            ((PushbackInputStream) in).unread(ch);
        }
        return line.toString();
    }

    public final String readUTF() throws IOException { return readUTF(this); }

    /** Reads a length and then modified UTF-8, in which every character takes one to three bytes. */
    public static final String readUTF(DataInput in) throws IOException {
        byte[] bytes = new byte[in.readUnsignedShort()];
        in.readFully(bytes);
        char[] chars = new char[bytes.length];
        int count = 0;
        for (int at = 0; at < bytes.length;) {
            int ch = bytes[at++] & 0xFF;
            if (ch >= 0x80) {
                if (ch < 0xC0 || ch >= 0xF0) throw new UTFDataFormatException();
                int following = ch < 0xE0 ? 1 : 2;
                for (ch &= 0x3F >> following; following > 0; following--) {
                    if (at == bytes.length || (bytes[at] & 0xC0) != 0x80) throw new UTFDataFormatException();
                    ch = ch << 6 | bytes[at++] & 0x3F;
                }
            }
            chars[count++] = (char) ch;
        }
        return new String(chars, 0, count);
    }
}
