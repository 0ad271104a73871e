package java.lang.reflect;

/**
 * A member whose access checks can be switched off. The machine builds the objects of the three subclasses without a
 * constructor and knows all their fields by position; it also makes the checks, for a caller at a fixed depth.
 */
public class AccessibleObject {
    private int unusedWord0;
    boolean override;

    protected AccessibleObject() {}

    public static void setAccessible(AccessibleObject[] members, boolean flag) throws SecurityException {
        for (int i = 0; i < members.length; i++) members[i].setAccessible(flag);
    }

    public void setAccessible(boolean flag) throws SecurityException {
        SecurityManager security = System.getSecurityManager();
        if (security != null) security.checkPermission(new ReflectPermission("suppressAccessChecks"));
        if (flag && this instanceof Constructor && ((Constructor) this).getDeclaringClass() == Class.class) {
            throw new SecurityException("Can not make a java.lang.Class constructor accessible");
        }
        override = flag;
    }

    public boolean isAccessible() { return override; }

    static String modifierPrefix(int modifiers) {
        String words = Modifier.toString(modifiers);
        return words.length() == 0 ? "" : words + ' ';
    }

    /** The name of a type as source code writes it. */
    static String typeName(Class type) {
        return type.isArray() ? typeName(type.getComponentType()) + "[]" : type.getName();
    }

    static String parametersAndExceptions(Class[] parameters, Class[] exceptions) {
        return '(' + typeNames(parameters) + ')' + (exceptions.length == 0 ? "" : " throws " + typeNames(exceptions));
    }

    private static String typeNames(Class[] types) {
        StringBuffer names = new StringBuffer();
        for (int i = 0; i < types.length; i++) names.append(i == 0 ? "" : ",").append(typeName(types[i]));
        return names.toString();
    }
}
