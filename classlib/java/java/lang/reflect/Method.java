package java.lang.reflect;

/** A method. See {@link AccessibleObject} for what the machine expects of the fields. */
public final class Method extends AccessibleObject implements Member {
    private Class declaringClass;
    private int unusedWord3;
    private long slot;
    private String name;
    private Class returnType;
    private Class[] parameterTypes;
    private Class[] exceptionTypes;
    private int modifiers;

    private Method() {}

    public Class getDeclaringClass() { return declaringClass; }

    public String getName() { return name; }

    public int getModifiers() { return modifiers; }

    public Class getReturnType() { return returnType; }

    public Class[] getParameterTypes() { return (Class[]) parameterTypes.clone(); }

    public Class[] getExceptionTypes() { return (Class[]) exceptionTypes.clone(); }

    public native Object invoke(Object receiver, Object[] arguments)
        throws IllegalAccessException, IllegalArgumentException, InvocationTargetException;

    public boolean equals(Object other) {
        return other instanceof Method && ((Method) other).declaringClass == declaringClass
            && ((Method) other).slot == slot;
    }

    public int hashCode() { return declaringClass.getName().hashCode() ^ name.hashCode(); }

    public String toString() {
        return modifierPrefix(modifiers) + typeName(returnType) + ' ' + typeName(declaringClass) + '.' + name
            + parametersAndExceptions(parameterTypes, exceptionTypes);
    }
}
