package java.beans;

import java.lang.reflect.Method;

/**
 * A property that is an array, read and written whole as a plain property is, and one element at a time by {@code
 * getName(int)} and {@code setName(int, value)}.
 */
public class IndexedPropertyDescriptor extends PropertyDescriptor {
    private Method indexedReadMethod;
    private Method indexedWriteMethod;
    private Class indexedPropertyType;

    public IndexedPropertyDescriptor(String propertyName, Class beanClass) throws IntrospectionException {
        this(propertyName, beanClass, "get" + Introspector.capitalize(propertyName),
            "set" + Introspector.capitalize(propertyName), "get" + Introspector.capitalize(propertyName),
            "set" + Introspector.capitalize(propertyName));
    }

    /** A null name leaves the property without that method. */
    public IndexedPropertyDescriptor(String propertyName, Class beanClass, String readMethodName,
        String writeMethodName, String indexedReadMethodName, String indexedWriteMethodName)
        throws IntrospectionException {
        super(propertyName, beanClass, readMethodName, writeMethodName);
        if (indexedReadMethodName != null) {
            Class[] types = {Integer.TYPE};
            indexedReadMethod = Introspector.findMethod(beanClass, indexedReadMethodName, 1, types);
        }
        if (indexedWriteMethodName != null) {
            Class[] types = indexedReadMethod == null ? null
                                                      : new Class[] {Integer.TYPE, indexedReadMethod.getReturnType()};
            indexedWriteMethod = Introspector.findMethod(beanClass, indexedWriteMethodName, 2, types);
        }
        indexedPropertyType = indexedTypeOf(indexedReadMethod, indexedWriteMethod);
    }

    public IndexedPropertyDescriptor(String propertyName, Method readMethod, Method writeMethod,
        Method indexedReadMethod, Method indexedWriteMethod) throws IntrospectionException {
        super(propertyName, readMethod, writeMethod);
        this.indexedReadMethod = indexedReadMethod;
        this.indexedWriteMethod = indexedWriteMethod;
        indexedPropertyType = indexedTypeOf(indexedReadMethod, indexedWriteMethod);
    }

    private Class indexedTypeOf(Method reader, Method writer) throws IntrospectionException {
        Class type = null;
        if (reader != null) {
            Class[] parameters = reader.getParameterTypes();
            if (parameters.length != 1) throw new IntrospectionException("bad indexed read method arg count");
            if (parameters[0] != Integer.TYPE) throw new IntrospectionException("non int index to indexed read method");
            type = reader.getReturnType();
            if (type == Void.TYPE) throw new IntrospectionException("indexed read method returns void");
        }
        if (writer != null) {
            Class[] parameters = writer.getParameterTypes();
            if (parameters.length != 2) throw new IntrospectionException("bad indexed write method arg count");
            if (parameters[0] != Integer.TYPE) {
                throw new IntrospectionException("non int index to indexed write method");
            }
            if (type != null && type != parameters[1]) {
                throw new IntrospectionException("type mismatch between indexed read and indexed write methods");
            }
            type = parameters[1];
        }
        Class whole = getPropertyType();
        if (whole != null && (!whole.isArray() || whole.getComponentType() != type)) {
            throw new IntrospectionException("type mismatch between indexed and non-indexed methods");
        }
        return type;
    }

    public Method getIndexedReadMethod() { return indexedReadMethod; }

    public void setIndexedReadMethod(Method reader) throws IntrospectionException {
        indexedPropertyType = indexedTypeOf(reader, indexedWriteMethod);
        indexedReadMethod = reader;
    }

    public Method getIndexedWriteMethod() { return indexedWriteMethod; }

    public void setIndexedWriteMethod(Method writer) throws IntrospectionException {
        indexedPropertyType = indexedTypeOf(indexedReadMethod, writer);
        indexedWriteMethod = writer;
    }

    public Class getIndexedPropertyType() { return indexedPropertyType; }

    public boolean equals(Object object) {
        if (!super.equals(object)) return false;
        IndexedPropertyDescriptor other = (IndexedPropertyDescriptor) object;
        return same(indexedReadMethod, other.indexedReadMethod) && same(indexedWriteMethod, other.indexedWriteMethod)
            && indexedPropertyType == other.indexedPropertyType;
    }
}
