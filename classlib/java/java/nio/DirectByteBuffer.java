package java.nio;

import sun.misc.Unsafe;
import sun.nio.ch.DirectBuffer;

/** Bytes outside the heap. */
class DirectByteBuffer extends ByteBuffer implements DirectBuffer {
    static final Unsafe UNSAFE = Unsafe.getUnsafe();

    /** Keeps the bytes alive; null if native code owns them. */
    private final Memory memory;

    /** Called by JNI. */
    private DirectByteBuffer(long address, int capacity) { this(address, capacity, null); }

    private DirectByteBuffer(long address, int capacity, Memory memory) {
        super(capacity);
        this.address = address;
        this.memory = memory;
    }

    static ByteBuffer own(int capacity) {
        Memory memory = new Memory(Math.max(capacity, 1));
        return new DirectByteBuffer(memory.address, capacity, memory);
    }

    public long address() { return address; }

    public boolean isDirect() { return true; }

    byte load(int index) { return UNSAFE.getByte(address + index); }

    void store(int index, byte value) { UNSAFE.putByte(address + index, value); }

    ByteBuffer share(int start, int length) { return new DirectByteBuffer(address + start, length, memory); }

    /** Zeroed bytes that are freed when no buffer uses them. */
    private static final class Memory {
        /** The heap does not feel these bytes, so this many of them cause a collection. */
        private static final long COLLECTION_INTERVAL = 64 << 20;
        private static long sinceCollection;

        final long address;

        Memory(int size) {
            if (isTimeToCollect(size)) {
                System.gc();
                System.runFinalization();
            }
            address = UNSAFE.allocateMemory(size);
            UNSAFE.setMemory(address, size, (byte) 0);
        }

        private static synchronized boolean isTimeToCollect(int size) {
            boolean due = sinceCollection >= COLLECTION_INTERVAL;
            sinceCollection = due ? size : sinceCollection + size;
            return due;
        }

        protected void finalize() {
            if (address != 0) UNSAFE.freeMemory(address);
        }
    }
}
