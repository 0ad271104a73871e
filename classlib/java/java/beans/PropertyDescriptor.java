package java.beans;

import java.lang.reflect.Method;

/**
 * A property of a bean, read by a method {@code getName()} (or {@code isName()} for a boolean) and written by {@code
 * setName(value)}. Either may be missing, but not both; their types must agree.
 */
public class PropertyDescriptor extends FeatureDescriptor {
    private Class propertyType;
    private Method readMethod;
    private Method writeMethod;
    private boolean bound;
    private boolean constrained;
    private Class propertyEditorClass;

    /** A boolean is read by {@code isName()} if there is one, and otherwise by {@code getName()}. */
    public PropertyDescriptor(String propertyName, Class beanClass) throws IntrospectionException {
        checkName(propertyName);
        setName(propertyName);
        String base = Introspector.capitalize(propertyName);
        Method reader = Introspector.findMethodOrNull(beanClass, "is" + base, 0, null);
        readMethod = reader != null ? reader : Introspector.findMethod(beanClass, "get" + base, 0, null);
        writeMethod = Introspector.findMethod(beanClass, "set" + base, 1, new Class[] {readMethod.getReturnType()});
        propertyType = typeOf(readMethod, writeMethod);
    }

    /** A null name leaves the property without that method. */
    public PropertyDescriptor(String propertyName, Class beanClass, String readMethodName, String writeMethodName)
        throws IntrospectionException {
        checkName(propertyName);
        setName(propertyName);
        if (readMethodName != null) readMethod = Introspector.findMethod(beanClass, readMethodName, 0, null);
        if (writeMethodName != null) {
            Class[] types = readMethod == null ? null : new Class[] {readMethod.getReturnType()};
            writeMethod = Introspector.findMethod(beanClass, writeMethodName, 1, types);
        }
        propertyType = typeOf(readMethod, writeMethod);
    }

    public PropertyDescriptor(String propertyName, Method readMethod, Method writeMethod)
        throws IntrospectionException {
        checkName(propertyName);
        setName(propertyName);
        this.readMethod = readMethod;
        this.writeMethod = writeMethod;
        propertyType = typeOf(readMethod, writeMethod);
    }

    private static void checkName(String propertyName) throws IntrospectionException {
        if (propertyName == null || propertyName.length() == 0) throw new IntrospectionException("bad property name");
    }

    /** The type that the methods agree on, or null if there are none. */
    static Class typeOf(Method reader, Method writer) throws IntrospectionException {
        Class type = null;
        if (reader != null) {
            if (reader.getParameterTypes().length != 0) {
                throw new IntrospectionException("bad read method arg count: " + reader);
            }
            type = reader.getReturnType();
            if (type == Void.TYPE) {
                throw new IntrospectionException("read method " + reader.getName() + " returns void");
            }
        }
        if (writer != null) {
            Class[] parameters = writer.getParameterTypes();
            if (parameters.length != 1) throw new IntrospectionException("bad write method arg count: " + writer);
            if (type != null && type != parameters[0]) {
                throw new IntrospectionException("type mismatch between read and write methods");
            }
            type = parameters[0];
        }
        return type;
    }

    public Class getPropertyType() { return propertyType; }

    public Method getReadMethod() { return readMethod; }

    public void setReadMethod(Method reader) throws IntrospectionException {
        propertyType = typeOf(reader, writeMethod);
        readMethod = reader;
    }

    public Method getWriteMethod() { return writeMethod; }

    public void setWriteMethod(Method writer) throws IntrospectionException {
        propertyType = typeOf(readMethod, writer);
        writeMethod = writer;
    }

    public boolean isBound() { return bound; }

    public void setBound(boolean bound) { this.bound = bound; }

    public boolean isConstrained() { return constrained; }

    public void setConstrained(boolean constrained) { this.constrained = constrained; }

    public void setPropertyEditorClass(Class editorClass) { propertyEditorClass = editorClass; }

    public Class getPropertyEditorClass() { return propertyEditorClass; }

    public boolean equals(Object object) {
        if (object == null || object.getClass() != getClass()) return false;
        PropertyDescriptor other = (PropertyDescriptor) object;
        return same(readMethod, other.readMethod) && same(writeMethod, other.writeMethod)
            && propertyType == other.propertyType && propertyEditorClass == other.propertyEditorClass
            && bound == other.bound && constrained == other.constrained;
    }

    public int hashCode() { return getName().hashCode(); }

    static boolean same(Object one, Object other) { return one == null ? other == null : one.equals(other); }
}
