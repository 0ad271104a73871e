package java.io;

import java.lang.reflect.Constructor;
import java.lang.reflect.Field;
import java.lang.reflect.InvocationTargetException;
import java.lang.reflect.Method;
import java.lang.reflect.Modifier;
import java.lang.reflect.Proxy;
import java.security.MessageDigest;
import java.security.NoSuchAlgorithmException;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Comparator;
import java.util.Hashtable;

/**
 * The descriptor of a class in the stored form: its name, serialVersionUID, flags and fields. A local descriptor
 * describes a class of this machine, with the methods that serialisation calls on it; a descriptor read from a stream
 * describes the class as the writer knew it, and is matched with the local one so that an evolved class still reads
 * what an older one wrote.
 */
public class ObjectStreamClass implements Serializable {
    public static final ObjectStreamField[] NO_FIELDS = new ObjectStreamField[0];

    private static final long serialVersionUID = -6120832682080437368L;
    private static final ObjectStreamField[] serialPersistentFields = NO_FIELDS;

    private static final Hashtable localDescriptors = new Hashtable();

    private Class cl;
    private String name;
    private long suid;
    private boolean isProxy;
    private boolean serializable;
    private boolean externalizable;
    private boolean hasWriteObjectData;
    private boolean hasBlockExternalData = true;
    private ObjectStreamField[] fields = NO_FIELDS;
    private ObjectStreamClass superDesc;
    private ObjectStreamClass localDesc;
    private ClassNotFoundException resolveException;
    private InvalidClassException deserializeException;

    private Class constructorClass;
    private Constructor externalConstructor;
    private Method writeObjectMethod;
    private Method readObjectMethod;
    private Method readObjectNoDataMethod;
    private Method writeReplaceMethod;
    private Method readResolveMethod;

    ObjectStreamClass() {}

    /** The descriptor of a serializable class; null for any other. */
    public static ObjectStreamClass lookup(Class cl) {
        ObjectStreamClass desc = lookup(cl, false);
        return desc;
    }

    /** With `all`, a class that is not serializable gets a descriptor too, as a class object written out needs. */
    static ObjectStreamClass lookup(Class cl, boolean all) {
        if (!all && !Serializable.class.isAssignableFrom(cl)) return null;
        synchronized (localDescriptors) {
            ObjectStreamClass desc = (ObjectStreamClass) localDescriptors.get(cl);
            if (desc == null) {
                desc = new ObjectStreamClass();
                localDescriptors.put(cl, desc);
                try {
                    desc.describeLocal(cl);
                } catch (RuntimeException e) {
                    localDescriptors.remove(cl);
                    throw e;
                } catch (Error e) {
                    localDescriptors.remove(cl);
                    throw e;
                }
            }
            return desc;
        }
    }

    public String getName() { return name; }

    public long getSerialVersionUID() { return suid; }

    public Class forClass() { return cl; }

    public ObjectStreamField[] getFields() { return (ObjectStreamField[]) fields.clone(); }

    public ObjectStreamField getField(String name) {
        for (int i = 0; i < fields.length; i++) {
            if (fields[i].getName().equals(name)) return fields[i];
        }
        return null;
    }

    public String toString() { return name + ": static final long serialVersionUID = " + suid + "L;"; }

    // The local class.

    private void describeLocal(Class cl) {
        this.cl = cl;
        name = cl.getName();
        isProxy = Proxy.isProxyClass(cl);
        serializable = Serializable.class.isAssignableFrom(cl);
        externalizable = Externalizable.class.isAssignableFrom(cl);
        Class superclass = cl.getSuperclass();
        superDesc = superclass != null ? lookup(superclass, false) : null;
        localDesc = this;
        if (!serializable) return;
        if (!isProxy) {
            fields = localFields(cl);
            suid = declaredSerialVersionUID(cl);
        }
        if (externalizable) {
            Constructor constructor = noArgumentConstructor(cl);
            if (constructor != null && Modifier.isPublic(constructor.getModifiers())) {
                constructor.setAccessible(true);
                externalConstructor = constructor;
                constructorClass = cl;
            }
        } else {
            constructorClass = firstUnserializableAncestor(cl);
            writeObjectMethod = privateMethod(cl, "writeObject", new Class[] {ObjectOutputStream.class}, Void.TYPE);
            readObjectMethod = privateMethod(cl, "readObject", new Class[] {ObjectInputStream.class}, Void.TYPE);
            readObjectNoDataMethod = privateMethod(cl, "readObjectNoData", null, Void.TYPE);
            hasWriteObjectData = writeObjectMethod != null;
        }
        writeReplaceMethod = inheritableMethod(cl, "writeReplace");
        readResolveMethod = inheritableMethod(cl, "readResolve");
    }

    private static long declaredSerialVersionUID(Class cl) {
        try {
            Field field = cl.getDeclaredField("serialVersionUID");
            int modifiers = field.getModifiers();
            if (Modifier.isStatic(modifiers) && Modifier.isFinal(modifiers) && field.getType() == Long.TYPE) {
                field.setAccessible(true);
                return field.getLong(null);
            }
        } catch (NoSuchFieldException e) {
        } catch (IllegalAccessException e) {
        }
        return computeDefaultSUID(cl);
    }

    private static ObjectStreamField[] localFields(Class cl) {
        if (externalizable(cl) || cl.isArray() || cl.isInterface()) return NO_FIELDS;
        ObjectStreamField[] fields = persistentFields(cl);
        if (fields == null) {
            Field[] declared = cl.getDeclaredFields();
            ArrayList chosen = new ArrayList();
            for (int i = 0; i < declared.length; i++) {
                int modifiers = declared[i].getModifiers();
                if (Modifier.isStatic(modifiers) || Modifier.isTransient(modifiers)) continue;
                ObjectStreamField field = new ObjectStreamField(declared[i].getName(), declared[i].getType());
                field.field = declared[i];
                chosen.add(field);
            }
            fields = (ObjectStreamField[]) chosen.toArray(new ObjectStreamField[chosen.size()]);
        }
        for (int i = 0; i < fields.length; i++) {
            if (fields[i].field != null) fields[i].field.setAccessible(true);
        }
        Arrays.sort(fields);
        setOffsets(fields);
        return fields;
    }

    private static boolean externalizable(Class cl) { return Externalizable.class.isAssignableFrom(cl); }

    /** The fields that `serialPersistentFields` names, each with the real field of its name and type, if there is one. */
    private static ObjectStreamField[] persistentFields(Class cl) {
        ObjectStreamField[] named;
        try {
            Field declared = cl.getDeclaredField("serialPersistentFields");
            int required = Modifier.PRIVATE | Modifier.STATIC | Modifier.FINAL;
            if ((declared.getModifiers() & required) != required || declared.getType() != ObjectStreamField[].class) {
                return null;
            }
            declared.setAccessible(true);
            named = (ObjectStreamField[]) declared.get(null);
        } catch (NoSuchFieldException e) {
            return null;
        } catch (IllegalAccessException e) {
            return null;
        }
        if (named == null) return null;
        ObjectStreamField[] fields = new ObjectStreamField[named.length];
        for (int i = 0; i < named.length; i++) {
            ObjectStreamField given = named[i];
            ObjectStreamField field = new ObjectStreamField(given.getName(), given.getType(), given.isUnshared());
            try {
                Field real = cl.getDeclaredField(given.getName());
                if (real.getType() == given.getType() && !Modifier.isStatic(real.getModifiers())) field.field = real;
            } catch (NoSuchFieldException e) {
            }
            fields[i] = field;
        }
        return fields;
    }

    /** Primitive fields are laid out by their sizes; references are counted after them. */
    private static void setOffsets(ObjectStreamField[] fields) {
        int primitiveBytes = 0, references = 0;
        for (int i = 0; i < fields.length; i++) {
            if (fields[i].isPrimitive()) {
                fields[i].setOffset(primitiveBytes);
                primitiveBytes += sizeOf(fields[i].getTypeCode());
            } else {
                fields[i].setOffset(references++);
            }
        }
    }

    static int sizeOf(char code) {
        switch (code) {
        case 'Z': case 'B': return 1;
        case 'C': case 'S': return 2;
        case 'I': case 'F': return 4;
        default: return 8;
        }
    }

    private static Constructor noArgumentConstructor(Class cl) {
        try {
            return cl.getDeclaredConstructor(null);
        } catch (NoSuchMethodException e) {
            return null;
        }
    }

    /** The class whose constructor without arguments runs for a new instance: it must be one that `cl` may call. */
    private static Class firstUnserializableAncestor(Class cl) {
        Class ancestor = cl;
        while (Serializable.class.isAssignableFrom(ancestor)) {
            ancestor = ancestor.getSuperclass();
            if (ancestor == null) return null;
        }
        Constructor constructor = noArgumentConstructor(ancestor);
        if (constructor == null) return null;
        int modifiers = constructor.getModifiers();
        if (Modifier.isPrivate(modifiers)) return null;
        if (!Modifier.isPublic(modifiers) && !Modifier.isProtected(modifiers) && !samePackage(cl, ancestor)) return null;
        return ancestor;
    }

    private static boolean samePackage(Class one, Class other) {
        return one.getClassLoader() == other.getClassLoader() && packageOf(one).equals(packageOf(other));
    }

    private static String packageOf(Class cl) {
        String name = cl.getName();
        int dot = name.lastIndexOf('.');
        return dot < 0 ? "" : name.substring(0, dot);
    }

    private static Method privateMethod(Class cl, String name, Class[] parameters, Class result) {
        try {
            Method method = cl.getDeclaredMethod(name, parameters);
            int modifiers = method.getModifiers();
            if (method.getReturnType() != result || !Modifier.isPrivate(modifiers) || Modifier.isStatic(modifiers)) {
                return null;
            }
            method.setAccessible(true);
            return method;
        } catch (NoSuchMethodException e) {
            return null;
        }
    }

    /** writeReplace and readResolve: declared by the class or inherited from an ancestor that lets it use them. */
    private static Method inheritableMethod(Class cl, String name) {
        for (Class owner = cl; owner != null; owner = owner.getSuperclass()) {
            Method method;
            try {
                method = owner.getDeclaredMethod(name, null);
            } catch (NoSuchMethodException e) {
                continue;
            }
            int modifiers = method.getModifiers();
            if (Modifier.isStatic(modifiers) || Modifier.isAbstract(modifiers) || method.getReturnType() != Object.class) {
                return null;
            }
            boolean usable = Modifier.isPublic(modifiers) || Modifier.isProtected(modifiers)
                || (Modifier.isPrivate(modifiers) ? owner == cl : samePackage(cl, owner));
            if (!usable) return null;
            method.setAccessible(true);
            return method;
        }
        return null;
    }

    // The default serialVersionUID: the first eight bytes of the SHA-1 digest of the class's name, modifiers,
    // interfaces, fields, initializer, constructors and methods, each list in a fixed order.

    private static long computeDefaultSUID(Class cl) {
        if (!Serializable.class.isAssignableFrom(cl) || Proxy.isProxyClass(cl)) return 0;
        try {
            ByteArrayOutputStream bytes = new ByteArrayOutputStream();
            DataOutputStream out = new DataOutputStream(bytes);
            out.writeUTF(cl.getName());

            int classModifiers = cl.getModifiers()
                & (Modifier.PUBLIC | Modifier.FINAL | Modifier.INTERFACE | Modifier.ABSTRACT);
            Method[] methods = cl.getDeclaredMethods();
            if ((classModifiers & Modifier.INTERFACE) != 0) {
                classModifiers = methods.length > 0 ? classModifiers | Modifier.ABSTRACT
                                                    : classModifiers & ~Modifier.ABSTRACT;
            }
            out.writeInt(classModifiers);

            if (!cl.isArray()) {
                Class[] interfaces = cl.getInterfaces();
                String[] names = new String[interfaces.length];
                for (int i = 0; i < interfaces.length; i++) names[i] = interfaces[i].getName();
                Arrays.sort(names);
                for (int i = 0; i < names.length; i++) out.writeUTF(names[i]);
            }

            Field[] fields = cl.getDeclaredFields();
            Arrays.sort(fields, BY_NAME);
            for (int i = 0; i < fields.length; i++) {
                int modifiers = fields[i].getModifiers()
                    & (Modifier.PUBLIC | Modifier.PRIVATE | Modifier.PROTECTED | Modifier.STATIC | Modifier.FINAL
                       | Modifier.VOLATILE | Modifier.TRANSIENT);
                boolean privateStatic = (modifiers & Modifier.PRIVATE) != 0 && (modifiers & Modifier.STATIC) != 0;
                boolean privateTransient = (modifiers & Modifier.PRIVATE) != 0 && (modifiers & Modifier.TRANSIENT) != 0;
                if (privateStatic || privateTransient) continue;
                out.writeUTF(fields[i].getName());
                out.writeInt(modifiers);
                out.writeUTF(descriptorOf(fields[i].getType()));
            }

            if (hasStaticInitializer(cl)) {
                out.writeUTF("<clinit>");
                out.writeInt(Modifier.STATIC);
                out.writeUTF("()V");
            }

            int methodMask = Modifier.PUBLIC | Modifier.PRIVATE | Modifier.PROTECTED | Modifier.STATIC | Modifier.FINAL
                | Modifier.SYNCHRONIZED | Modifier.NATIVE | Modifier.ABSTRACT | Modifier.STRICT;
            Constructor[] constructors = cl.getDeclaredConstructors();
            String[] signatures = new String[constructors.length];
            for (int i = 0; i < constructors.length; i++) {
                signatures[i] = methodDescriptor(constructors[i].getParameterTypes(), Void.TYPE);
            }
            Integer[] order = orderOf(signatures);
            for (int i = 0; i < order.length; i++) {
                Constructor constructor = constructors[order[i].intValue()];
                int modifiers = constructor.getModifiers() & methodMask;
                if ((modifiers & Modifier.PRIVATE) != 0) continue;
                out.writeUTF("<init>");
                out.writeInt(modifiers);
                out.writeUTF(signatures[order[i].intValue()].replace('/', '.'));
            }

            String[] keys = new String[methods.length];
            for (int i = 0; i < methods.length; i++) {
                keys[i] = methods[i].getName() + ' '
                    + methodDescriptor(methods[i].getParameterTypes(), methods[i].getReturnType());
            }
            order = orderOf(keys);
            for (int i = 0; i < order.length; i++) {
                Method method = methods[order[i].intValue()];
                int modifiers = method.getModifiers() & methodMask;
                if ((modifiers & Modifier.PRIVATE) != 0) continue;
                String key = keys[order[i].intValue()];
                out.writeUTF(method.getName());
                out.writeInt(modifiers);
                out.writeUTF(key.substring(key.indexOf(' ') + 1).replace('/', '.'));
            }
            out.flush();

            byte[] digest = MessageDigest.getInstance("SHA").digest(bytes.toByteArray());
            long hash = 0;
            for (int i = Math.min(digest.length, 8) - 1; i >= 0; i--) hash = (hash << 8) | (digest[i] & 0xFF);
            return hash;
        } catch (IOException e) {
            throw new InternalError(e.toString());
        } catch (NoSuchAlgorithmException e) {
            throw new SecurityException(e.getMessage());
        }
    }

    private static final Comparator BY_NAME = new Comparator() {
        public int compare(Object one, Object other) {
            return ((Field) one).getName().compareTo(((Field) other).getName());
        }
    };

    /** The positions of the keys, in the order of the keys. */
    private static Integer[] orderOf(final String[] keys) {
        Integer[] order = new Integer[keys.length];
        for (int i = 0; i < keys.length; i++) order[i] = new Integer(i);
        Arrays.sort(order, new Comparator() {
            public int compare(Object one, Object other) {
                return keys[((Integer) one).intValue()].compareTo(keys[((Integer) other).intValue()]);
            }
        });
        return order;
    }

    private static native boolean hasStaticInitializer(Class cl);

    static String descriptorOf(Class type) {
        if (type.isArray()) return type.getName().replace('.', '/');
        if (!type.isPrimitive()) return 'L' + type.getName().replace('.', '/') + ';';
        if (type == Integer.TYPE) return "I";
        if (type == Long.TYPE) return "J";
        if (type == Boolean.TYPE) return "Z";
        if (type == Byte.TYPE) return "B";
        if (type == Character.TYPE) return "C";
        if (type == Short.TYPE) return "S";
        if (type == Float.TYPE) return "F";
        if (type == Double.TYPE) return "D";
        return "V";
    }

    private static String methodDescriptor(Class[] parameters, Class result) {
        StringBuffer descriptor = new StringBuffer("(");
        for (int i = 0; i < parameters.length; i++) descriptor.append(descriptorOf(parameters[i]));
        return descriptor.append(')').append(descriptorOf(result)).toString();
    }

    static Class primitiveOf(char code) {
        switch (code) {
        case 'Z': return Boolean.TYPE;
        case 'B': return Byte.TYPE;
        case 'C': return Character.TYPE;
        case 'S': return Short.TYPE;
        case 'I': return Integer.TYPE;
        case 'J': return Long.TYPE;
        case 'F': return Float.TYPE;
        case 'D': return Double.TYPE;
        default: return null;
        }
    }

    // A descriptor read from a stream.

    /** Fills in what the stream said of a class, before it is matched with the local one. */
    void readNonProxy(ObjectInputStream in) throws IOException, ClassNotFoundException {
        name = in.readUTF();
        suid = in.readLong();
        byte flags = in.readByte();
        hasWriteObjectData = (flags & ObjectStreamConstants.SC_WRITE_METHOD) != 0;
        hasBlockExternalData = (flags & ObjectStreamConstants.SC_BLOCK_DATA) != 0;
        externalizable = (flags & ObjectStreamConstants.SC_EXTERNALIZABLE) != 0;
        boolean serializableFlag = (flags & ObjectStreamConstants.SC_SERIALIZABLE) != 0;
        if (externalizable && serializableFlag) {
            throw new InvalidClassException(name, "serializable and externalizable flags conflict");
        }
        serializable = externalizable || serializableFlag;
        int count = in.readShort();
        if (count < 0) throw new StreamCorruptedException("negative field count for class " + name);
        fields = new ObjectStreamField[count];
        for (int i = 0; i < count; i++) {
            char code = (char) in.readByte();
            String fieldName = in.readUTF();
            String signature;
            if (code == 'L' || code == '[') {
                signature = in.readTypeString();
                if (signature.length() == 0 || signature.charAt(0) != code) {
                    throw new InvalidClassException(name, "invalid descriptor for field " + fieldName);
                }
            } else if (primitiveOf(code) != null) {
                signature = String.valueOf(code);
            } else {
                throw new InvalidClassException(name, "invalid typecode for field " + fieldName + ": " + (int) code);
            }
            fields[i] = new ObjectStreamField(fieldName, signature, false);
        }
        setOffsets(fields);
    }

    void markProxy() {
        isProxy = true;
        serializable = true;
    }

    /** What a stream says of a class, in the form of the protocol that the stream writes. */
    void writeNonProxy(ObjectOutputStream out, int protocol) throws IOException {
        out.writeUTF(name);
        out.writeLong(suid);
        byte flags = 0;
        if (externalizable) {
            flags |= ObjectStreamConstants.SC_EXTERNALIZABLE;
            if (protocol != ObjectStreamConstants.PROTOCOL_VERSION_1) flags |= ObjectStreamConstants.SC_BLOCK_DATA;
        } else if (serializable) {
            flags |= ObjectStreamConstants.SC_SERIALIZABLE;
        }
        if (hasWriteObjectData) flags |= ObjectStreamConstants.SC_WRITE_METHOD;
        out.writeByte(flags);
        out.writeShort(fields.length);
        for (int i = 0; i < fields.length; i++) {
            out.writeByte(fields[i].getTypeCode());
            out.writeUTF(fields[i].getName());
            if (!fields[i].isPrimitive()) out.writeTypeString(fields[i].getSignature());
        }
    }

    /**
     * Takes what a stream said of a class, through the model that readClassDescriptor read, and matches it with the
     * class that resolved it, if one did.
     */
    void initFromStream(ObjectStreamClass model, Class cl, ClassNotFoundException resolveException,
                        ObjectStreamClass superDesc) throws InvalidClassException {
        if (model != this) {
            name = model.name;
            suid = model.suid;
            isProxy = model.isProxy;
            serializable = model.serializable;
            externalizable = model.externalizable;
            hasWriteObjectData = model.hasWriteObjectData;
            hasBlockExternalData = model.hasBlockExternalData;
            fields = model.fields;
        }
        this.cl = cl;
        this.resolveException = resolveException;
        this.superDesc = superDesc;
        if (cl == null) return;
        if (isProxy) {
            name = cl.getName();
            fields = NO_FIELDS;
            localDesc = lookup(cl, true);
            if (!localDesc.isProxy) throw new InvalidClassException("cannot bind proxy descriptor to a non-proxy class");
            copyLocalMethods();
            return;
        }
        localDesc = lookup(cl, true);
        if (localDesc.isProxy) throw new InvalidClassException("cannot bind non-proxy descriptor to a proxy class");
        if (!name.equals(localDesc.name)) {
            throw new InvalidClassException(localDesc.name,
                                            "local class name incompatible with stream class name \"" + name + "\"");
        }
        if (!cl.isArray()) {
            if (serializable == localDesc.serializable && suid != localDesc.suid) {
                throw new InvalidClassException(localDesc.name, "local class incompatible: stream classdesc "
                                                + "serialVersionUID = " + suid + ", local class serialVersionUID = "
                                                + localDesc.suid);
            }
            if (serializable != localDesc.serializable || externalizable != localDesc.externalizable) {
                deserializeException = new InvalidClassException(localDesc.name, "class invalid for deserialization");
            } else if (serializable && localDesc.constructorClass == null) {
                deserializeException = new InvalidClassException(localDesc.name, "no valid constructor");
            }
        }
        matchFields();
        copyLocalMethods();
    }

    private void copyLocalMethods() {
        constructorClass = localDesc.constructorClass;
        externalConstructor = localDesc.externalConstructor;
        readObjectMethod = localDesc.readObjectMethod;
        readObjectNoDataMethod = localDesc.readObjectNoDataMethod;
        readResolveMethod = localDesc.readResolveMethod;
    }

    /** Each field of the stream takes the real field of its name, unless their kinds of type differ. */
    private void matchFields() throws InvalidClassException {
        for (int i = 0; i < fields.length; i++) {
            ObjectStreamField local = localDesc.getField(fields[i].getName());
            if (local == null) continue;
            boolean bothReferences = !local.isPrimitive() && !fields[i].isPrimitive();
            if (!bothReferences && local.getTypeCode() != fields[i].getTypeCode()) {
                throw new InvalidClassException(localDesc.name, "incompatible types for field " + fields[i].getName());
            }
            fields[i].field = local.field;
        }
    }

    // What the streams ask.

    boolean isProxy() { return isProxy; }

    boolean isSerializable() { return serializable; }

    boolean isExternalizable() { return externalizable; }

    boolean hasWriteObjectData() { return hasWriteObjectData; }

    boolean hasBlockExternalData() { return hasBlockExternalData; }

    ObjectStreamClass getSuperDesc() { return superDesc; }

    ObjectStreamClass getLocalDesc() { return localDesc; }

    ClassNotFoundException getResolveException() { return resolveException; }

    void checkDeserialize() throws InvalidClassException {
        if (deserializeException != null) throw deserializeException;
    }

    ObjectStreamField[] fields() { return fields; }

    boolean isInstantiable() { return constructorClass != null; }

    Object newInstance() throws InstantiationException, IllegalAccessException, InvocationTargetException {
        if (externalizable) return externalConstructor.newInstance(null);
        return ObjectInputStream.allocateNewObject(cl, constructorClass);
    }

    boolean hasWriteObjectMethod() { return writeObjectMethod != null; }

    boolean hasReadObjectMethod() { return readObjectMethod != null; }

    boolean hasWriteReplaceMethod() { return writeReplaceMethod != null; }

    boolean hasReadResolveMethod() { return readResolveMethod != null; }

    void invokeWriteObject(Object obj, ObjectOutputStream out) throws IOException {
        invoke(writeObjectMethod, obj, new Object[] {out});
    }

    void invokeReadObject(Object obj, ObjectInputStream in) throws IOException, ClassNotFoundException {
        try {
            readObjectMethod.invoke(obj, new Object[] {in});
        } catch (InvocationTargetException e) {
            Throwable cause = e.getTargetException();
            if (cause instanceof ClassNotFoundException) throw (ClassNotFoundException) cause;
            rethrow(cause);
        } catch (IllegalAccessException e) {
            throw new InternalError(e.toString());
        }
    }

    void invokeReadObjectNoData(Object obj) throws IOException {
        if (readObjectNoDataMethod != null) invoke(readObjectNoDataMethod, obj, null);
    }

    Object invokeWriteReplace(Object obj) throws IOException { return invoke(writeReplaceMethod, obj, null); }

    Object invokeReadResolve(Object obj) throws IOException { return invoke(readResolveMethod, obj, null); }

    private static Object invoke(Method method, Object obj, Object[] arguments) throws IOException {
        try {
            return method.invoke(obj, arguments);
        } catch (InvocationTargetException e) {
            rethrow(e.getTargetException());
            return null;
        } catch (IllegalAccessException e) {
            throw new InternalError(e.toString());
        }
    }

    private static void rethrow(Throwable cause) throws IOException {
        if (cause instanceof IOException) throw (IOException) cause;
        if (cause instanceof RuntimeException) throw (RuntimeException) cause;
        if (cause instanceof Error) throw (Error) cause;
        IOException wrapped = new IOException(cause.toString());
        wrapped.initCause(cause);
        throw wrapped;
    }

    // The values of fields. Those of a stream's field without a real field are read and dropped.

    static Object getValue(Field field, Object obj) {
        try {
            return field.get(obj);
        } catch (IllegalAccessException e) {
            throw new InternalError(e.toString());
        }
    }

    /** Reflection would refuse a final field, which a new instance must still receive. */
    static native void setObject(Object obj, Field field, Object value);
    static native void setBoolean(Object obj, Field field, boolean value);
    static native void setByte(Object obj, Field field, byte value);
    static native void setChar(Object obj, Field field, char value);
    static native void setShort(Object obj, Field field, short value);
    static native void setInt(Object obj, Field field, int value);
    static native void setLong(Object obj, Field field, long value);
    static native void setFloat(Object obj, Field field, float value);
    static native void setDouble(Object obj, Field field, double value);
}
