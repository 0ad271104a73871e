package java.io;

/** Writes primitive values, most significant byte first. */
public class DataOutputStream extends FilterOutputStream implements DataOutput {
    private static final int LONGEST_UTF = 0xFFFF;

    /** Stays at the largest int once it gets there. */
    protected int written;

    private final byte[] scratch = new byte[4];

    public DataOutputStream(OutputStream out) { super(out); }

    private void count(int length) { written = written + length < 0 ? Integer.MAX_VALUE : written + length; }

    public synchronized void write(int value) throws IOException {
        out.write(value);
        count(1);
    }

    public synchronized void write(byte[] bytes, int start, int length) throws IOException {
        out.write(bytes, start, length);
        count(length);
    }

    private void writeLowBytes(int value, int length) throws IOException {
        for (int i = length - 1; i >= 0; i--, value >>= 8) scratch[i] = (byte) value;
        out.write(scratch, 0, length);
        count(length);
    }

    public final void writeBoolean(boolean value) throws IOException { writeByte(value ? 1 : 0); }

    public final void writeByte(int value) throws IOException {
        out.write(value);
        count(1);
    }

    public final void writeShort(int value) throws IOException { writeLowBytes(value, 2); }

    public final void writeChar(int value) throws IOException { writeLowBytes(value, 2); }

    public final void writeInt(int value) throws IOException { writeLowBytes(value, 4); }

    public final void writeLong(long value) throws IOException {
        writeInt((int) (value >>> 32));
        writeInt((int) value);
    }

    public final void writeFloat(float value) throws IOException { writeInt(Float.floatToIntBits(value)); }

    public final void writeDouble(double value) throws IOException { writeLong(Double.doubleToLongBits(value)); }

    public final void writeBytes(String text) throws IOException {
        byte[] bytes = new byte[text.length()];
        text.getBytes(0, bytes.length, bytes, 0);
        write(bytes, 0, bytes.length);
    }

    public final void writeChars(String text) throws IOException {
        for (int i = 0; i < text.length(); i++) writeChar(text.charAt(i));
    }

    /** Writes a length and then modified UTF-8, in which every character takes one to three bytes and none is zero. */
    public final void writeUTF(String text) throws IOException {
        if (text.length() > LONGEST_UTF) throw new UTFDataFormatException();
        byte[] bytes = new byte[text.length() * 3];
        int length = 0;
        for (int i = 0; i < text.length(); i++) {
            char ch = text.charAt(i);
            int following = ch >= 0x800 ? 2 : ch >= 0x80 || ch == 0 ? 1 : 0;
            bytes[length++] = (byte) ((following == 2 ? 0xE0 : following == 1 ? 0xC0 : 0) | ch >> 6 * following);
            while (following-- > 0) bytes[length++] = (byte) (0x80 | ch >> 6 * following & 0x3F);
        }
        if (length > LONGEST_UTF) throw new UTFDataFormatException();
        writeShort(length);
        write(bytes, 0, length);
    }

    public final int size() { return written; }
}
