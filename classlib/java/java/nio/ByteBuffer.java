package java.nio;

/** Bytes in an array or in native memory, and the numbers that they spell. There are no views of wider elements. */
public abstract class ByteBuffer extends Buffer implements Comparable {
    private ByteOrder order = ByteOrder.BIG_ENDIAN;
    private boolean readOnly;

    ByteBuffer(int capacity) { super(capacity); }

    // These three trust their ranges.

    abstract byte load(int index);

    abstract void store(int index, byte value);

    /** A new buffer that shares some of the bytes. */
    abstract ByteBuffer share(int start, int length);

    public abstract boolean isDirect();

    public static ByteBuffer allocate(int capacity) { return wrap(new byte[checkCapacity(capacity)]); }

    public static ByteBuffer allocateDirect(int capacity) { return DirectByteBuffer.own(checkCapacity(capacity)); }

    public static ByteBuffer wrap(byte[] bytes) { return new HeapByteBuffer(bytes, 0, bytes.length); }

    public static ByteBuffer wrap(byte[] bytes, int start, int length) {
        checkRange(start, length, bytes.length);
        return (ByteBuffer) wrap(bytes).position(start).limit(start + length);
    }

    public final boolean hasArray() { return !isDirect() && !readOnly; }

    public final byte[] array() { return exposed().bytes; }

    public final int arrayOffset() { return exposed().offset; }

    private HeapByteBuffer exposed() {
        if (isDirect()) throw new UnsupportedOperationException();
        checkWritable();
        return (HeapByteBuffer) this;
    }

    public boolean isReadOnly() { return readOnly; }

    public final ByteOrder order() { return order; }

    public final ByteBuffer order(ByteOrder newOrder) {
        order = newOrder == ByteOrder.BIG_ENDIAN ? newOrder : ByteOrder.LITTLE_ENDIAN;
        return this;
    }

    // Views

    public ByteBuffer slice() {
        int start = position();
        int length = limit() - start;
        checkRange(start, length, capacity());
        ByteBuffer view = share(start, length);
        view.readOnly = readOnly;
        return view;
    }

    public ByteBuffer duplicate() {
        ByteBuffer view = share(0, capacity());
        view.copyPlaces(this);
        view.readOnly = readOnly;
        return view;
    }

    public ByteBuffer asReadOnlyBuffer() {
        ByteBuffer view = duplicate();
        view.readOnly = true;
        return view;
    }

    // Checks. Those that answer an index have checked that very value, so threads that race stay inside the memory.

    private static void checkRange(int start, int length, int size) {
        if (start < 0 || length < 0 || length > size - start) throw new IndexOutOfBoundsException();
    }

    private void checkWritable() {
        if (readOnly) throw new ReadOnlyBufferException();
    }

    private int checked(int index, int length) {
        checkRange(index, length, limit());
        return index;
    }

    /** Moves the position past bytes that are to be read, and answers where they start. */
    private int take(int length) {
        int start = position();
        if (length > limit() - start) throw new BufferUnderflowException();
        position(start + length);
        return start;
    }

    /** The same for bytes that are to be written. */
    private int reserve(int length) {
        checkWritable();
        if (length > remaining()) throw new BufferOverflowException();
        return take(length);
    }

    // Bytes

    public byte get() { return load(take(1)); }

    public byte get(int index) { return load(checked(index, 1)); }

    public ByteBuffer put(byte value) { return storeNumber(reserve(1), 1, value); }

    public ByteBuffer put(int index, byte value) { return storeNumber(checked(index, 1), 1, value); }

    public ByteBuffer get(byte[] target) { return get(target, 0, target.length); }

    public ByteBuffer get(byte[] target, int start, int length) {
        checkRange(start, length, target.length);
        for (int i = 0, from = take(length); i < length; i++) target[start + i] = load(from + i);
        return this;
    }

    public final ByteBuffer put(byte[] source) { return put(source, 0, source.length); }

    public ByteBuffer put(byte[] source, int start, int length) {
        checkRange(start, length, source.length);
        for (int i = 0, to = reserve(length); i < length; i++) store(to + i, source[start + i]);
        return this;
    }

    public ByteBuffer put(ByteBuffer source) {
        if (source == this) throw new IllegalArgumentException();
        put(source.copyOfRemaining());
        source.position(source.limit());
        return this;
    }

    public ByteBuffer compact() {
        checkWritable();
        byte[] kept = copyOfRemaining();
        clear();
        return put(kept);
    }

    private byte[] copyOfRemaining() {
        byte[] bytes = new byte[remaining()];
        duplicate().get(bytes);
        return bytes;
    }

    // Numbers

    private long loadNumber(int start, int length) {
        long value = 0;
        for (int rank = length - 1; rank >= 0; rank--) value = value << 8 | load(start + placeOf(rank, length)) & 0xFF;
        return value;
    }

    private ByteBuffer storeNumber(int start, int length, long value) {
        checkWritable();
        for (int rank = 0; rank < length; rank++, value >>= 8) store(start + placeOf(rank, length), (byte) value);
        return this;
    }

    /** Where a byte of a number lies. The least significant has rank 0. */
    private int placeOf(int rank, int length) { return order == ByteOrder.BIG_ENDIAN ? length - 1 - rank : rank; }

    public char getChar() { return (char) loadNumber(take(2), 2); }

    public char getChar(int index) { return (char) loadNumber(checked(index, 2), 2); }

    public ByteBuffer putChar(char value) { return storeNumber(reserve(2), 2, value); }

    public ByteBuffer putChar(int index, char value) { return storeNumber(checked(index, 2), 2, value); }

    public short getShort() { return (short) loadNumber(take(2), 2); }

    public short getShort(int index) { return (short) loadNumber(checked(index, 2), 2); }

    public ByteBuffer putShort(short value) { return storeNumber(reserve(2), 2, value); }

    public ByteBuffer putShort(int index, short value) { return storeNumber(checked(index, 2), 2, value); }

    public int getInt() { return (int) loadNumber(take(4), 4); }

    public int getInt(int index) { return (int) loadNumber(checked(index, 4), 4); }

    public ByteBuffer putInt(int value) { return storeNumber(reserve(4), 4, value); }

    public ByteBuffer putInt(int index, int value) { return storeNumber(checked(index, 4), 4, value); }

    public long getLong() { return loadNumber(take(8), 8); }

    public long getLong(int index) { return loadNumber(checked(index, 8), 8); }

    public ByteBuffer putLong(long value) { return storeNumber(reserve(8), 8, value); }

    public ByteBuffer putLong(int index, long value) { return storeNumber(checked(index, 8), 8, value); }

    public float getFloat() { return Float.intBitsToFloat(getInt()); }

    public float getFloat(int index) { return Float.intBitsToFloat(getInt(index)); }

    public ByteBuffer putFloat(float value) { return putInt(Float.floatToRawIntBits(value)); }

    public ByteBuffer putFloat(int index, float value) { return putInt(index, Float.floatToRawIntBits(value)); }

    public double getDouble() { return Double.longBitsToDouble(getLong()); }

    public double getDouble(int index) { return Double.longBitsToDouble(getLong(index)); }

    public ByteBuffer putDouble(double value) { return putLong(Double.doubleToRawLongBits(value)); }

    public ByteBuffer putDouble(int index, double value) { return putLong(index, Double.doubleToRawLongBits(value)); }

    // Only the remaining bytes count in comparisons.

    public int compareTo(Object object) {
        ByteBuffer other = (ByteBuffer) object;
        for (int i = position(), j = other.position(); i < limit() && j < other.limit(); i++, j++) {
            int difference = get(i) - other.get(j);
            if (difference != 0) return difference;
        }
        return remaining() - other.remaining();
    }

    public boolean equals(Object other) { return other instanceof ByteBuffer && compareTo(other) == 0; }

    public int hashCode() {
        int hash = 1;
        for (int i = limit() - 1; i >= position(); i--) hash = 31 * hash + get(i);
        return hash;
    }

    public String toString() {
        return getClass().getName() + "[pos=" + position() + " lim=" + limit() + " cap=" + capacity() + ']';
    }
}
