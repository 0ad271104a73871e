package java.nio;

/** Part of an array. */
final class HeapByteBuffer extends ByteBuffer {
    final byte[] bytes;
    final int offset;

    HeapByteBuffer(byte[] bytes, int offset, int capacity) {
        super(capacity);
        this.bytes = bytes;
        this.offset = offset;
    }

    public boolean isDirect() { return false; }

    byte load(int index) { return bytes[offset + index]; }

    void store(int index, byte value) { bytes[offset + index] = value; }

    ByteBuffer share(int start, int length) { return new HeapByteBuffer(bytes, offset + start, length); }
}
