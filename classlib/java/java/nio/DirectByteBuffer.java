package java.nio;

import sun.misc.Unsafe;
import sun.nio.ch.DirectBuffer;

/** Bytes that native code owns. */
class DirectByteBuffer extends ByteBuffer implements DirectBuffer {
    private static final Unsafe UNSAFE = Unsafe.getUnsafe();

    /** Called by JNI. */
    private DirectByteBuffer(long address, int capacity) {
        super(capacity);
        this.address = address;
    }

    public long address() { return address; }

    public boolean isDirect() { return true; }

    public boolean isReadOnly() { return false; }

    public byte get(int index) { return UNSAFE.getByte(addressOf(index)); }

    public ByteBuffer put(int index, byte value) {
        UNSAFE.putByte(addressOf(index), value);
        return this;
    }

    private long addressOf(int index) {
        if (index < 0 || index >= limit()) throw new IndexOutOfBoundsException();
        return address + index;
    }
}
