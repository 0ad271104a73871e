package java.nio;

/** Access, byte by byte, to the memory that native code has wrapped with JNI's NewDirectByteBuffer. */
public abstract class ByteBuffer extends Buffer {
    ByteBuffer(int capacity) { super(capacity); }

    public abstract boolean isDirect();

    public abstract byte get(int index);

    public abstract ByteBuffer put(int index, byte value);

    public byte get() {
        if (!hasRemaining()) throw new BufferUnderflowException();
        byte value = get(position());
        position(position() + 1);
        return value;
    }

    public ByteBuffer put(byte value) {
        if (!hasRemaining()) throw new BufferOverflowException();
        put(position(), value);
        position(position() + 1);
        return this;
    }
}
