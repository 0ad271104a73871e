package java.text;

/**
 * A string turned into the sequence of weights by which its collator orders it, so that many comparisons of the same
 * strings cost one conversion each.
 */
public final class CollationKey implements Comparable {
    private final String source;
    private final int[] key;

    CollationKey(String source, int[] key) {
        this.source = source;
        this.key = key;
    }

    public int compareTo(CollationKey target) {
        int[] other = target.key;
        int length = Math.min(key.length, other.length);
        for (int i = 0; i < length; i++) {
            if (key[i] != other[i]) return key[i] < other[i] ? -1 : 1;
        }
        return key.length == other.length ? 0 : key.length < other.length ? -1 : 1;
    }

    public int compareTo(Object o) { return compareTo((CollationKey) o); }

    public boolean equals(Object target) { return target instanceof CollationKey && compareTo((CollationKey) target) == 0; }

    public int hashCode() {
        int hash = 0;
        for (int i = 0; i < key.length; i++) hash = hash * 31 + key[i];
        return hash;
    }

    public String getSourceString() { return source; }

    /** Three bytes a weight, the most significant first, so that the bytes compare as the key does. */
    public byte[] toByteArray() {
        byte[] bytes = new byte[key.length * 3];
        for (int i = 0; i < key.length; i++) {
            bytes[3 * i] = (byte) (key[i] >> 16);
            bytes[3 * i + 1] = (byte) (key[i] >> 8);
            bytes[3 * i + 2] = (byte) key[i];
        }
        return bytes;
    }
}
