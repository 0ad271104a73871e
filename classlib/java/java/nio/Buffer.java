package java.nio;

/** A run of elements with a position and a limit. JNI reads {@code capacity} and {@code address} by name. */
public abstract class Buffer {
    private final int capacity;
    /** Where the elements of a direct buffer are. */
    long address;
    private int limit;
    private int position;
    private int mark = -1;

    Buffer(int capacity) {
        this.capacity = checkCapacity(capacity);
        limit = capacity;
    }

    static int checkCapacity(int capacity) {
        if (capacity < 0) throw new IllegalArgumentException("negative capacity");
        return capacity;
    }

    /** The other buffer has the same capacity. */
    final void copyPlaces(Buffer other) {
        limit = other.limit;
        position = other.position;
        mark = other.mark;
    }

    public final int capacity() { return capacity; }

    public final int position() { return position; }

    public final Buffer position(int newPosition) {
        if (newPosition < 0 || newPosition > limit) throw new IllegalArgumentException();
        position = newPosition;
        if (mark > position) mark = -1;
        return this;
    }

    public final int limit() { return limit; }

    public final Buffer limit(int newLimit) {
        if (newLimit < 0 || newLimit > capacity) throw new IllegalArgumentException();
        limit = newLimit;
        return position(Math.min(position, limit));
    }

    public final Buffer mark() {
        mark = position;
        return this;
    }

    public final Buffer reset() {
        if (mark < 0) throw new InvalidMarkException();
        return position(mark);
    }

    public final Buffer clear() { return limit(capacity).rewind(); }

    public final Buffer flip() { return limit(position).rewind(); }

    public final Buffer rewind() {
        mark = -1;
        return position(0);
    }

    public final int remaining() { return limit - position; }

    public final boolean hasRemaining() { return position < limit; }

    public abstract boolean isReadOnly();
}
