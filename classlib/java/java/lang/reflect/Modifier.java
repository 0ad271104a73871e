package java.lang.reflect;

/** The modifier bits of classes and members. */
public class Modifier {
    public static final int PUBLIC = 0x001;
    public static final int PRIVATE = 0x002;
    public static final int PROTECTED = 0x004;
    public static final int STATIC = 0x008;
    public static final int FINAL = 0x010;
    public static final int SYNCHRONIZED = 0x020;
    public static final int VOLATILE = 0x040;
    public static final int TRANSIENT = 0x080;
    public static final int NATIVE = 0x100;
    public static final int INTERFACE = 0x200;
    public static final int ABSTRACT = 0x400;
    public static final int STRICT = 0x800;

    // In the customary order.
    private static final int[] BITS = {
        PUBLIC, PROTECTED, PRIVATE, ABSTRACT, STATIC, FINAL, TRANSIENT, VOLATILE, SYNCHRONIZED, NATIVE, STRICT,
        INTERFACE};
    private static final String[] WORDS = {
        "public", "protected", "private", "abstract", "static", "final", "transient", "volatile", "synchronized",
        "native", "strictfp", "interface"};

    public static boolean isPublic(int modifiers) { return (modifiers & PUBLIC) != 0; }

    public static boolean isPrivate(int modifiers) { return (modifiers & PRIVATE) != 0; }

    public static boolean isProtected(int modifiers) { return (modifiers & PROTECTED) != 0; }

    public static boolean isStatic(int modifiers) { return (modifiers & STATIC) != 0; }

    public static boolean isFinal(int modifiers) { return (modifiers & FINAL) != 0; }

    public static boolean isSynchronized(int modifiers) { return (modifiers & SYNCHRONIZED) != 0; }

    public static boolean isVolatile(int modifiers) { return (modifiers & VOLATILE) != 0; }

    public static boolean isTransient(int modifiers) { return (modifiers & TRANSIENT) != 0; }

    public static boolean isNative(int modifiers) { return (modifiers & NATIVE) != 0; }

    public static boolean isInterface(int modifiers) { return (modifiers & INTERFACE) != 0; }

    public static boolean isAbstract(int modifiers) { return (modifiers & ABSTRACT) != 0; }

    public static boolean isStrict(int modifiers) { return (modifiers & STRICT) != 0; }

    public static String toString(int modifiers) {
        StringBuffer text = new StringBuffer();
        for (int i = 0; i < BITS.length; i++) {
            if ((modifiers & BITS[i]) != 0) text.append(text.length() == 0 ? "" : " ").append(WORDS[i]);
        }
        return text.toString();
    }
}
