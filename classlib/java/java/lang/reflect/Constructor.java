package java.lang.reflect;

/** A constructor. See {@link AccessibleObject} for what the machine expects of the fields. */
public final class Constructor extends AccessibleObject implements Member {
    private Class declaringClass;
    private int unusedWord3;
    private long slot;
    private Class[] parameterTypes;
    private Class[] exceptionTypes;
    private int modifiers;

    private Constructor() {}

    public Class getDeclaringClass() { return declaringClass; }

    public String getName() { return declaringClass.getName(); }

    public int getModifiers() { return modifiers; }

    public Class[] getParameterTypes() { return (Class[]) parameterTypes.clone(); }

    public Class[] getExceptionTypes() { return (Class[]) exceptionTypes.clone(); }

    public native Object newInstance(Object[] arguments)
        throws InstantiationException, IllegalAccessException, IllegalArgumentException, InvocationTargetException;

    public boolean equals(Object other) {
        return other instanceof Constructor && ((Constructor) other).declaringClass == declaringClass
            && ((Constructor) other).slot == slot;
    }

    public int hashCode() { return getName().hashCode(); }

    public String toString() {
        return modifierPrefix(modifiers) + getName() + parametersAndExceptions(parameterTypes, exceptionTypes);
    }
}
