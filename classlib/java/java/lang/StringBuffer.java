package java.lang;

import java.io.Serializable;

/**
 * A changeable run of characters.
 *
 * <p>{@link #toString} lends the array to the string. Appending never touches what was lent; every other change first
 * takes a private copy.
 */
public final class StringBuffer implements Serializable, CharSequence {
    private static final int SPARE = 16;

    private char[] value;
    private int count;
    private boolean lent;

    public StringBuffer() { value = new char[SPARE]; }

    public StringBuffer(int capacity) { value = new char[capacity]; }

    public StringBuffer(String text) {
        value = new char[text.count + SPARE];
        append(text);
    }

    public int length() { return count; }

    public int capacity() { return value.length; }

    public synchronized void ensureCapacity(int capacity) {
        if (capacity > value.length) grow(capacity);
    }

    private void grow(int needed) {
        if (needed < 0) throw new OutOfMemoryError("string buffer too long");
        int doubled = value.length * 2 + 2;
        moveTo(new char[doubled > needed ? doubled : needed]);
    }

    private void moveTo(char[] chars) {
        System.arraycopy(value, 0, chars, 0, count);
        value = chars;
        lent = false;
    }

    private void takeBack() { moveTo(new char[value.length]); }

    public synchronized void setLength(int length) {
        if (length < 0) throw new StringIndexOutOfBoundsException(length);
        if (length < count) {
            count = length;
            if (lent) takeBack();
            return;
        }
        if (length > value.length) grow(length);
        while (count < length) value[count++] = '\0';
    }

    public synchronized char charAt(int index) {
        if (index < count && index >= 0) return value[index];
        throw new StringIndexOutOfBoundsException(index);
    }

    public synchronized void setCharAt(int index, char ch) {
        if (index >= count || index < 0) throw new StringIndexOutOfBoundsException(index);
        if (lent) takeBack();
        value[index] = ch;
    }

    public synchronized void getChars(int start, int end, char[] target, int targetStart) {
        String.checkRange(start, end - start, count);
        System.arraycopy(value, start, target, targetStart, end - start);
    }

    // Appending

    public synchronized StringBuffer append(String text) {
        if (text == null) text = "null";
        // A field of this object costs the interpreter one step to read where it is needed, a local a store and a load.
        int length = text.count;
        int end = count + length;
        if (end - value.length > 0) grow(end);
        // A native call costs more than copying a character, and no more than copying two.
        if (length == 1) {
            value[count] = text.value[text.offset];
        } else {
            System.arraycopy(text.value, text.offset, value, count, length);
        }
        count = end;
        return this;
    }

    public synchronized StringBuffer append(char ch) {
        int at = count;
        if (at == value.length) grow(at + 1);
        value[at] = ch;
        count = at + 1;
        return this;
    }

    public synchronized StringBuffer append(int number) {
        // The exact length is worked out only when the room might not do.
        if (value.length - count < Integer.MOST_DECIMAL_CHARS) {
            int end = count + Integer.decimalLength(number);
            if (end - value.length > 0) grow(end);
        }
        count = Integer.putDecimal(value, count, number);
        return this;
    }

    public synchronized StringBuffer append(char[] chars, int start, int length) {
        String.checkRange(start, length, chars.length);
        int end = count + length;
        if (end - value.length > 0) grow(end);
        System.arraycopy(chars, start, value, count, length);
        count = end;
        return this;
    }

    public StringBuffer append(char[] chars) { return append(chars, 0, chars.length); }

    public StringBuffer append(Object object) { return append(object == null ? null : object.toString()); }

    public StringBuffer append(StringBuffer buffer) { return append(buffer == null ? null : buffer.toString()); }

    public StringBuffer append(boolean truth) { return append(truth ? "true" : "false"); }

    public StringBuffer append(long number) {
        return (int) number == number ? append((int) number) : append(Long.toString(number));
    }

    public StringBuffer append(float number) { return append(Float.toString(number)); }

    public StringBuffer append(double number) { return append(Double.toString(number)); }

    // Editing

    /** Replaces the characters from {@code start} to {@code end} by a gap of the given length. */
    private void openGap(int start, int end, int length) {
        if (start < 0 || start > end || end > count) throw new StringIndexOutOfBoundsException(start);
        int newCount = count - (end - start) + length;
        if (newCount - value.length > 0) {
            grow(newCount);
        } else if (lent) {
            takeBack();
        }
        if (end < count) System.arraycopy(value, end, value, start + length, count - end);
        count = newCount;
    }

    public synchronized StringBuffer delete(int start, int end) {
        openGap(start, end < count ? end : count, 0);
        return this;
    }

    public synchronized StringBuffer deleteCharAt(int index) {
        openGap(index, index + 1, 0);
        return this;
    }

    public synchronized StringBuffer replace(int start, int end, String text) {
        openGap(start, end < count ? end : count, text.count);
        System.arraycopy(text.value, text.offset, value, start, text.count);
        return this;
    }

    public synchronized StringBuffer insert(int index, char[] chars, int start, int length) {
        String.checkRange(start, length, chars.length);
        openGap(index, index, length);
        System.arraycopy(chars, start, value, index, length);
        return this;
    }

    public synchronized StringBuffer insert(int index, char ch) {
        openGap(index, index, 1);
        value[index] = ch;
        return this;
    }

    public StringBuffer insert(int index, String text) {
        if (text == null) text = "null";
        return insert(index, text.value, text.offset, text.count);
    }

    public StringBuffer insert(int index, char[] chars) { return insert(index, chars, 0, chars.length); }

    public StringBuffer insert(int index, Object object) { return insert(index, String.valueOf(object)); }

    public StringBuffer insert(int index, boolean truth) { return insert(index, String.valueOf(truth)); }

    public StringBuffer insert(int index, int number) { return insert(index, Integer.toString(number)); }

    public StringBuffer insert(int index, long number) { return insert(index, Long.toString(number)); }

    public StringBuffer insert(int index, float number) { return insert(index, Float.toString(number)); }

    public StringBuffer insert(int index, double number) { return insert(index, Double.toString(number)); }

    public synchronized StringBuffer reverse() {
        if (lent) takeBack();
        char[] chars = value;
        for (int low = 0, high = count - 1; low < high; low++, high--) {
            char ch = chars[low];
            chars[low] = chars[high];
            chars[high] = ch;
        }
        return this;
    }

    // Reading

    /** The present contents, to be used only while the lock is held. */
    private String view() { return new String(0, count, value); }

    public int indexOf(String text) { return indexOf(text, 0); }

    public synchronized int indexOf(String text, int from) { return view().indexOf(text, from); }

    public synchronized int lastIndexOf(String text) { return view().lastIndexOf(text); }

    public synchronized int lastIndexOf(String text, int from) { return view().lastIndexOf(text, from); }

    public synchronized String substring(int start) { return substring(start, count); }

    public synchronized String substring(int start, int end) {
        String.checkRange(start, end - start, count);
        return new String(value, start, end - start);
    }

    public CharSequence subSequence(int start, int end) { return substring(start, end); }

    public synchronized String toString() {
        // A short string must not keep a large array alive.
        if (value.length - count > count + 2 * SPARE) return new String(value, 0, count);
        lent = true;
        return new String(0, count, value);
    }

    private static final long serialVersionUID = 3388685877147921107L;

    /** The stored form of the period: the characters, their count, and whether a string shares them. */
    private static final java.io.ObjectStreamField[] serialPersistentFields = {
        new java.io.ObjectStreamField("value", char[].class), new java.io.ObjectStreamField("count", Integer.TYPE),
        new java.io.ObjectStreamField("shared", Boolean.TYPE)};

    private synchronized void writeObject(java.io.ObjectOutputStream out) throws java.io.IOException {
        java.io.ObjectOutputStream.PutField fields = out.putFields();
        fields.put("value", value);
        fields.put("count", count);
        fields.put("shared", false);
        out.writeFields();
    }

    private void readObject(java.io.ObjectInputStream in) throws java.io.IOException, ClassNotFoundException {
        java.io.ObjectInputStream.GetField fields = in.readFields();
        char[] characters = (char[]) fields.get("value", null);
        int length = fields.get("count", 0);
        if (characters == null || length < 0 || length > characters.length) {
            throw new java.io.InvalidObjectException("count out of range: " + length);
        }
        value = characters;
        count = length;
        lent = false;
    }
}
