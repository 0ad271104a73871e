package java.util;

import java.io.Serializable;

/** A set of natural numbers, one bit for each, in words of the machine's own width. */
public class BitSet implements Cloneable, Serializable {
    private static final int WORD_SHIFT = 5;
    private static final int WORD_BITS = 1 << WORD_SHIFT;

    // What can be done to a word, given another.
    private static final int OR = 0;
    private static final int XOR = 1;
    private static final int AND = 2;
    private static final int AND_NOT = 3;

    /** Always an even number of them, since size and hash code are defined over 64 bits at a time. */
    private int[] words;

    public BitSet() { this(64); }

    public BitSet(int bitCount) {
        if (bitCount < 0) throw new NegativeArraySizeException("nbits < 0: " + bitCount);
        words = new int[(bitCount + 63 >>> 6) * 2];
    }

    private static IndexOutOfBoundsException negative(int index) {
        return new IndexOutOfBoundsException("bitIndex < 0: " + index);
    }

    private static void checkRange(int from, int to) {
        if (from < 0) throw negative(from);
        if (from > to) throw new IndexOutOfBoundsException("fromIndex: " + from + " > toIndex: " + to);
    }

    private void reserve(int wordCount) {
        if (wordCount <= words.length) return;
        int[] larger = new int[Math.max(words.length * 2, wordCount + 1 & ~1)];
        System.arraycopy(words, 0, larger, 0, words.length);
        words = larger;
    }

    private int wordAt(int index) { return index < words.length ? words[index] : 0; }

    private int usedWords() {
        int count = words.length;
        while (count > 0 && words[count - 1] == 0) count--;
        return count;
    }

    private static int combine(int operation, int word, int other) {
        switch (operation) {
        case OR: return word | other;
        case XOR: return word ^ other;
        case AND: return word & other;
        default: return word & ~other;
        }
    }

    // Single bits. A shift uses only the low five bits of its distance.

    public boolean get(int index) {
        if (index < 0) throw negative(index);
        int word = index >> WORD_SHIFT;
        return word < words.length && (words[word] & 1 << index) != 0;
    }

    public void set(int index) {
        if (index < 0) throw negative(index);
        int word = index >> WORD_SHIFT;
        if (word >= words.length) reserve(word + 1);
        words[word] |= 1 << index;
    }

    public void clear(int index) {
        if (index < 0) throw negative(index);
        int word = index >> WORD_SHIFT;
        if (word < words.length) words[word] &= ~(1 << index);
    }

    public void set(int index, boolean value) {
        if (value) {
            set(index);
        } else {
            clear(index);
        }
    }

    public void flip(int index) { set(index, !get(index)); }

    // Ranges

    private void combineRange(int operation, int from, int to) {
        checkRange(from, to);
        if (operation == AND_NOT) to = Math.min(to, length());
        if (from >= to) return;
        int first = from >> WORD_SHIFT;
        int last = to - 1 >> WORD_SHIFT;
        reserve(last + 1);
        for (int i = first; i <= last; i++) {
            int mask = (i == first ? -1 << from : -1) & (i == last ? -1 >>> -to : -1);
            words[i] = combine(operation, words[i], mask);
        }
    }

    public void set(int from, int to) { combineRange(OR, from, to); }

    public void set(int from, int to, boolean value) { combineRange(value ? OR : AND_NOT, from, to); }

    public void clear(int from, int to) { combineRange(AND_NOT, from, to); }

    public void flip(int from, int to) { combineRange(XOR, from, to); }

    public void clear() { words = new int[words.length]; }

    public BitSet get(int from, int to) {
        checkRange(from, to);
        BitSet part = new BitSet();
        for (int i = nextSetBit(from); i >= 0 && i < to; i = nextSetBit(i + 1)) part.set(i - from);
        return part;
    }

    // Whole sets

    private void combineAll(int operation, BitSet other) {
        if (operation == OR || operation == XOR) reserve(other.usedWords());
        for (int i = 0; i < words.length; i++) words[i] = combine(operation, words[i], other.wordAt(i));
    }

    public void or(BitSet other) { combineAll(OR, other); }

    public void xor(BitSet other) { combineAll(XOR, other); }

    public void and(BitSet other) { combineAll(AND, other); }

    public void andNot(BitSet other) { combineAll(AND_NOT, other); }

    public boolean intersects(BitSet other) {
        for (int i = 0; i < words.length; i++) {
            if ((words[i] & other.wordAt(i)) != 0) return true;
        }
        return false;
    }

    // Searching and counting

    public int nextSetBit(int from) { return next(from, 0); }

    public int nextClearBit(int from) {
        int index = next(from, -1);
        return index >= 0 ? index : Math.max(from, size());
    }

    /** The first bit from {@code from} on that differs from those of {@code background}; -1 if no word has one. */
    private int next(int from, int background) {
        if (from < 0) throw negative(from);
        for (int i = from >> WORD_SHIFT, mask = -1 << from; i < words.length; i++, mask = -1) {
            int word = (words[i] ^ background) & mask;
            if (word != 0) return i * WORD_BITS + bitCount((word & -word) - 1);
        }
        return -1;
    }

    private static int bitCount(int word) {
        word -= word >>> 1 & 0x55555555;
        word = (word & 0x33333333) + (word >>> 2 & 0x33333333);
        return (word + (word >>> 4) & 0x0F0F0F0F) * 0x01010101 >>> 24;
    }

    public int cardinality() {
        int count = 0;
        for (int i = 0; i < words.length; i++) count += bitCount(words[i]);
        return count;
    }

    public int length() {
        int used = usedWords();
        if (used == 0) return 0;
        int length = (used - 1) * WORD_BITS;
        for (int word = words[used - 1]; word != 0; word >>>= 1) length++;
        return length;
    }

    public boolean isEmpty() { return usedWords() == 0; }

    public int size() { return words.length * WORD_BITS; }

    public boolean equals(Object object) {
        if (!(object instanceof BitSet)) return false;
        BitSet other = (BitSet) object;
        for (int i = Math.max(words.length, other.words.length) - 1; i >= 0; i--) {
            if (wordAt(i) != other.wordAt(i)) return false;
        }
        return true;
    }

    public int hashCode() {
        long hash = 1234;
        for (int i = 0; i < words.length; i += 2) {
            hash ^= ((long) words[i + 1] << WORD_BITS | words[i] & 0xFFFFFFFFL) * (i / 2 + 1);
        }
        return (int) (hash >> 32 ^ hash);
    }

    public Object clone() {
        try {
            BitSet copy = (BitSet) super.clone();
            copy.words = (int[]) words.clone();
            return copy;
        } catch (CloneNotSupportedException impossible) {
            throw new InternalError();
        }
    }

    public String toString() {
        StringBuffer text = new StringBuffer("{");
        for (int i = nextSetBit(0); i >= 0; i = nextSetBit(i + 1)) {
            text.append(text.length() == 1 ? "" : ", ").append(i);
        }
        return text.append('}').toString();
    }

    private static final long serialVersionUID = 7997698588986878753L;

    /** The stored form of the period: the bits in 64-bit words, the lowest first. */
    private static final java.io.ObjectStreamField[] serialPersistentFields = {
        new java.io.ObjectStreamField("bits", long[].class)};

    private synchronized void writeObject(java.io.ObjectOutputStream out) throws java.io.IOException {
        long[] bits = new long[words.length / 2];
        for (int i = 0; i < bits.length; i++) bits[i] = words[2 * i] & 0xFFFFFFFFL | (long) words[2 * i + 1] << 32;
        java.io.ObjectOutputStream.PutField fields = out.putFields();
        fields.put("bits", bits);
        out.writeFields();
    }

    private void readObject(java.io.ObjectInputStream in) throws java.io.IOException, ClassNotFoundException {
        long[] bits = (long[]) in.readFields().get("bits", null);
        if (bits == null) throw new java.io.InvalidObjectException("no bits");
        words = new int[bits.length * 2];
        for (int i = 0; i < bits.length; i++) {
            words[2 * i] = (int) bits[i];
            words[2 * i + 1] = (int) (bits[i] >>> 32);
        }
    }
}
