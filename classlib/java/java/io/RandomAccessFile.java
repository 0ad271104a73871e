package java.io;

/** A file that can be read and written at any position. Nothing is buffered. */
public class RandomAccessFile implements DataOutput, DataInput {
    private final FileDescriptor descriptor;
    private final DataInputStream input;
    private final DataOutputStream output;

    public RandomAccessFile(String path, String mode) throws FileNotFoundException { this(new File(path), mode); }

    public RandomAccessFile(File file, String mode) throws FileNotFoundException {
        descriptor = new FileDescriptor(file, parseMode(mode));
        input = new DataInputStream(new FileInputStream(descriptor));
        output = new DataOutputStream(new FileOutputStream(descriptor));
    }

    private static int parseMode(String mode) {
        if (mode.equals("r")) return FileDescriptor.READ;
        if (mode.equals("rw")) return FileDescriptor.UPDATE;
        if (mode.equals("rws") || mode.equals("rwd")) return FileDescriptor.UPDATE_SYNCHRONOUSLY;
        throw new IllegalArgumentException(
            "Illegal mode \"" + mode + "\" must be one of \"r\", \"rw\", \"rws\", or \"rwd\"");
    }

    public final FileDescriptor getFD() throws IOException { return descriptor; }

    public long getFilePointer() throws IOException { return descriptor.seek(0, FileDescriptor.FROM_HERE); }

    public void seek(long position) throws IOException {
        if (position < 0) throw new IOException("Negative seek offset");
        if (descriptor.seek(position, FileDescriptor.FROM_START) < 0) throw new IOException("Illegal seek");
    }

    public long length() throws IOException { return descriptor.length(); }

    public void setLength(long length) throws IOException {
        long position = getFilePointer();
        descriptor.setLength(length);
        seek(Math.min(position, length));
    }

    public int skipBytes(int wanted) throws IOException {
        long position = getFilePointer();
        int skipped = (int) Math.max(0, Math.min(wanted, length() - position));
        seek(position + skipped);
        return skipped;
    }

    public void close() throws IOException { descriptor.close(); }

    public int read() throws IOException { return descriptor.read(); }

    public int read(byte[] bytes) throws IOException { return descriptor.read(bytes, 0, bytes.length); }

    public int read(byte[] bytes, int start, int length) throws IOException {
        return descriptor.read(bytes, start, length);
    }

    public void write(int value) throws IOException { descriptor.write(value); }

    public void write(byte[] bytes) throws IOException { descriptor.write(bytes, 0, bytes.length); }

    public void write(byte[] bytes, int start, int length) throws IOException {
        descriptor.write(bytes, start, length);
    }

    public final String readLine() throws IOException {
        int ch = read();
        if (ch < 0) return null;
        StringBuffer line = new StringBuffer();
        for (; ch >= 0 && ch != '\n' && ch != '\r'; ch = read()) line.append((char) ch);
        if (ch == '\r' && (ch = read()) >= 0 && ch != '\n') seek(getFilePointer() - 1);
        return line.toString();
    }

    public final void readFully(byte[] bytes) throws IOException { input.readFully(bytes); }

    public final void readFully(byte[] bytes, int start, int length) throws IOException {
        input.readFully(bytes, start, length);
    }

    public final boolean readBoolean() throws IOException { return input.readBoolean(); }

    public final byte readByte() throws IOException { return input.readByte(); }

    public final int readUnsignedByte() throws IOException { return input.readUnsignedByte(); }

    public final short readShort() throws IOException { return input.readShort(); }

    public final int readUnsignedShort() throws IOException { return input.readUnsignedShort(); }

    public final char readChar() throws IOException { return input.readChar(); }

    public final int readInt() throws IOException { return input.readInt(); }

    public final long readLong() throws IOException { return input.readLong(); }

    public final float readFloat() throws IOException { return input.readFloat(); }

    public final double readDouble() throws IOException { return input.readDouble(); }

    public final String readUTF() throws IOException { return input.readUTF(); }

    public final void writeBoolean(boolean value) throws IOException { output.writeBoolean(value); }

    public final void writeByte(int value) throws IOException { output.writeByte(value); }

    public final void writeShort(int value) throws IOException { output.writeShort(value); }

    public final void writeChar(int value) throws IOException { output.writeChar(value); }

    public final void writeInt(int value) throws IOException { output.writeInt(value); }

    public final void writeLong(long value) throws IOException { output.writeLong(value); }

    public final void writeFloat(float value) throws IOException { output.writeFloat(value); }

    public final void writeDouble(double value) throws IOException { output.writeDouble(value); }

    public final void writeBytes(String value) throws IOException { output.writeBytes(value); }

    public final void writeChars(String value) throws IOException { output.writeChars(value); }

    public final void writeUTF(String value) throws IOException { output.writeUTF(value); }
}
