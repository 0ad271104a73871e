package java.lang.reflect;

/** A field. See {@link AccessibleObject} for what the machine expects of this class's own fields. */
public final class Field extends AccessibleObject implements Member {
    private Class declaringClass;
    private int unusedWord3;
    private long slot;
    private String name;
    private Class type;
    private int modifiers;

    private Field() {}

    public Class getDeclaringClass() { return declaringClass; }

    public String getName() { return name; }

    public int getModifiers() { return modifiers; }

    public Class getType() { return type; }

    public boolean equals(Object other) {
        return other instanceof Field && ((Field) other).declaringClass == declaringClass
            && ((Field) other).slot == slot;
    }

    public int hashCode() { return declaringClass.getName().hashCode() ^ name.hashCode(); }

    public String toString() {
        return modifierPrefix(modifiers) + typeName(type) + ' ' + typeName(declaringClass) + '.' + name;
    }

    // The machine expects the caller of these one frame down,

    public native Object get(Object receiver) throws IllegalAccessException;

    public native void set(Object receiver, Object value) throws IllegalAccessException;

    public native void setBoolean(Object receiver, boolean value) throws IllegalAccessException;

    public native void setByte(Object receiver, byte value) throws IllegalAccessException;

    public native void setChar(Object receiver, char value) throws IllegalAccessException;

    public native void setShort(Object receiver, short value) throws IllegalAccessException;

    public native void setInt(Object receiver, int value) throws IllegalAccessException;

    public native void setLong(Object receiver, long value) throws IllegalAccessException;

    public native void setFloat(Object receiver, float value) throws IllegalAccessException;

    public native void setDouble(Object receiver, double value) throws IllegalAccessException;

    // and the caller of these two frames down.

    public boolean getBoolean(Object receiver) throws IllegalAccessException { return readBoolean(receiver); }

    public byte getByte(Object receiver) throws IllegalAccessException { return readByte(receiver); }

    public char getChar(Object receiver) throws IllegalAccessException { return readChar(receiver); }

    public short getShort(Object receiver) throws IllegalAccessException { return readShort(receiver); }

    public int getInt(Object receiver) throws IllegalAccessException { return readInt(receiver); }

    public long getLong(Object receiver) throws IllegalAccessException { return readLong(receiver); }

    public float getFloat(Object receiver) throws IllegalAccessException { return readFloat(receiver); }

    public double getDouble(Object receiver) throws IllegalAccessException { return readDouble(receiver); }

    private native boolean readBoolean(Object receiver) throws IllegalAccessException;

    private native byte readByte(Object receiver) throws IllegalAccessException;

    private native char readChar(Object receiver) throws IllegalAccessException;

    private native short readShort(Object receiver) throws IllegalAccessException;

    private native int readInt(Object receiver) throws IllegalAccessException;

    private native long readLong(Object receiver) throws IllegalAccessException;

    private native float readFloat(Object receiver) throws IllegalAccessException;

    private native double readDouble(Object receiver) throws IllegalAccessException;
}
