package java.nio;

/**
 * A buffer of characters over an array, or over a character sequence that it only reads. It is a character sequence
 * itself: its characters are those from its position to its limit.
 */
public abstract class CharBuffer extends Buffer implements Comparable, CharSequence {
    final char[] chars;  // null over a sequence
    final int offset;
    final CharSequence sequence;
    boolean readOnly;

    CharBuffer(char[] chars, int offset, int capacity, CharSequence sequence) {
        super(capacity);
        this.chars = chars;
        this.offset = offset;
        this.sequence = sequence;
        this.readOnly = sequence != null;
    }

    /** The one kind: whether the characters are in an array or a sequence is the only difference. */
    private static final class Heap extends CharBuffer {
        Heap(char[] chars, int offset, int capacity, CharSequence sequence) { super(chars, offset, capacity, sequence); }
    }

    public static CharBuffer allocate(int capacity) { return wrap(new char[checkCapacity(capacity)]); }

    public static CharBuffer wrap(char[] array) { return wrap(array, 0, array.length); }

    public static CharBuffer wrap(char[] array, int start, int length) {
        checkRange(start, length, array.length);
        CharBuffer buffer = new Heap(array, 0, array.length, null);
        buffer.position(start);
        buffer.limit(start + length);
        return buffer;
    }

    public static CharBuffer wrap(CharSequence csq) { return wrap(csq, 0, csq.length()); }

    public static CharBuffer wrap(CharSequence csq, int start, int end) {
        if (start < 0 || end < start || end > csq.length()) throw new IndexOutOfBoundsException();
        CharBuffer buffer = new Heap(null, 0, csq.length(), csq);
        buffer.position(start);
        buffer.limit(end);
        return buffer;
    }

    private static void checkRange(int start, int length, int size) {
        if (start < 0 || length < 0 || length > size - start) throw new IndexOutOfBoundsException();
    }

    public final boolean hasArray() { return chars != null && !readOnly; }

    public final char[] array() {
        if (chars == null) throw new UnsupportedOperationException();
        if (readOnly) throw new ReadOnlyBufferException();
        return chars;
    }

    public final int arrayOffset() {
        if (chars == null) throw new UnsupportedOperationException();
        if (readOnly) throw new ReadOnlyBufferException();
        return offset;
    }

    public boolean isReadOnly() { return readOnly; }

    public boolean isDirect() { return false; }

    public ByteOrder order() { return ByteOrder.nativeOrder(); }

    public CharBuffer slice() {
        CharBuffer view = sequence != null ? new Heap(null, 0, remaining(), sequence.subSequence(position(), limit()))
                                           : new Heap(chars, offset + position(), remaining(), null);
        view.readOnly = readOnly;
        return view;
    }

    public CharBuffer duplicate() {
        CharBuffer view = new Heap(chars, offset, capacity(), sequence);
        view.copyPlaces(this);
        view.readOnly = readOnly;
        return view;
    }

    public CharBuffer asReadOnlyBuffer() {
        CharBuffer view = duplicate();
        view.readOnly = true;
        return view;
    }

    private char load(int index) { return chars != null ? chars[offset + index] : sequence.charAt(index); }

    private int checked(int index) {
        if (index < 0 || index >= limit()) throw new IndexOutOfBoundsException();
        return index;
    }

    private int take(int length) {
        int start = position();
        if (length > limit() - start) throw new BufferUnderflowException();
        position(start + length);
        return start;
    }

    private int reserve(int length) {
        if (readOnly) throw new ReadOnlyBufferException();
        if (length > remaining()) throw new BufferOverflowException();
        return take(length);
    }

    public char get() { return load(take(1)); }

    public char get(int index) { return load(checked(index)); }

    public CharBuffer put(char c) {
        chars[offset + reserve(1)] = c;
        return this;
    }

    public CharBuffer put(int index, char c) {
        if (readOnly) throw new ReadOnlyBufferException();
        chars[offset + checked(index)] = c;
        return this;
    }

    public CharBuffer get(char[] dst) { return get(dst, 0, dst.length); }

    public CharBuffer get(char[] dst, int start, int length) {
        checkRange(start, length, dst.length);
        if (length > remaining()) throw new BufferUnderflowException();
        int from = take(length);
        for (int i = 0; i < length; i++) dst[start + i] = load(from + i);
        return this;
    }

    public CharBuffer put(CharBuffer src) {
        if (src == this) throw new IllegalArgumentException();
        int length = src.remaining();
        int into = reserve(length);
        int from = src.take(length);
        for (int i = 0; i < length; i++) chars[offset + into + i] = src.load(from + i);
        return this;
    }

    public CharBuffer put(char[] src, int start, int length) {
        checkRange(start, length, src.length);
        System.arraycopy(src, start, chars, offset + reserve(length), length);
        return this;
    }

    public final CharBuffer put(char[] src) { return put(src, 0, src.length); }

    public CharBuffer put(String src, int start, int end) {
        if (start < 0 || end < start || end > src.length()) throw new IndexOutOfBoundsException();
        int into = reserve(end - start);
        src.getChars(start, end, chars, offset + into);
        return this;
    }

    public final CharBuffer put(String src) { return put(src, 0, src.length()); }

    public CharBuffer compact() {
        if (readOnly) throw new ReadOnlyBufferException();
        int length = remaining();
        System.arraycopy(chars, offset + position(), chars, offset, length);
        position(length);
        limit(capacity());
        return this;
    }

    public int compareTo(Object object) {
        CharBuffer other = (CharBuffer) object;
        int length = Math.min(remaining(), other.remaining());
        for (int i = 0; i < length; i++) {
            char a = get(position() + i), b = other.get(other.position() + i);
            if (a != b) return a < b ? -1 : 1;
        }
        return remaining() - other.remaining();
    }

    public boolean equals(Object other) { return other instanceof CharBuffer && compareTo(other) == 0; }

    public int hashCode() {
        int hash = 1;
        for (int i = limit() - 1; i >= position(); i--) hash = 31 * hash + get(i);
        return hash;
    }

    public String toString() {
        StringBuffer text = new StringBuffer(remaining());
        for (int i = position(); i < limit(); i++) text.append(load(i));
        return text.toString();
    }

    public final int length() { return remaining(); }

    public final char charAt(int index) {
        if (index < 0 || index >= remaining()) throw new IndexOutOfBoundsException();
        return load(position() + index);
    }

    public CharSequence subSequence(int start, int end) {
        if (start < 0 || end > remaining() || start > end) throw new IndexOutOfBoundsException();
        CharBuffer view = duplicate();
        view.limit(position() + end);
        view.position(position() + start);
        return view;
    }
}
