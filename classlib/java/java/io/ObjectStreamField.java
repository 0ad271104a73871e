package java.io;

/**
 * A field of a serializable class as the stored form knows it: its name, and its type as a type code ('I', 'J', 'L',
 * '[' and so on) with, for a reference, the type's descriptor. A field read from a stream may name a type that this
 * machine cannot load, so the descriptor is kept apart from the class.
 */
public class ObjectStreamField implements Comparable {
    private final String name;
    /**
     * Worked out from the type when first asked for, so that a class that names its serial fields, as StringBuffer
     * does, does not load the stream classes as it is initialised. Threads that race for it store the same string.
     */
    private String signature;
    private final Class type;
    private final boolean unshared;
    private int offset;

    /** The real field that holds the value, in a class that has one. */
    java.lang.reflect.Field field;

    public ObjectStreamField(String name, Class type) { this(name, type, false); }

    public ObjectStreamField(String name, Class type, boolean unshared) {
        if (name == null || type == null) throw new NullPointerException();
        this.name = name;
        this.type = type;
        this.unshared = unshared;
    }

    /** One read from a class descriptor. */
    ObjectStreamField(String name, String signature, boolean unshared) {
        this.name = name;
        this.signature = signature.intern();
        this.unshared = unshared;
        char code = signature.charAt(0);
        this.type = code == 'L' || code == '[' ? Object.class : ObjectStreamClass.primitiveOf(code);
    }

    public String getName() { return name; }

    public Class getType() { return type; }

    public char getTypeCode() { return getSignature().charAt(0); }

    public String getTypeString() { return isPrimitive() ? null : getSignature(); }

    public int getOffset() { return offset; }

    protected void setOffset(int offset) { this.offset = offset; }

    public boolean isPrimitive() {
        char code = getTypeCode();
        return code != 'L' && code != '[';
    }

    public boolean isUnshared() { return unshared; }

    String getSignature() {
        if (signature == null) signature = ObjectStreamClass.descriptorOf(type).intern();
        return signature;
    }

    /** Primitive fields come first; within each kind, fields are in the order of their names. */
    public int compareTo(Object other) {
        ObjectStreamField field = (ObjectStreamField) other;
        if (isPrimitive() != field.isPrimitive()) return isPrimitive() ? -1 : 1;
        return name.compareTo(field.name);
    }

    public String toString() { return getSignature() + ' ' + name; }
}
