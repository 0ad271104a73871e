package java.io;

import java.lang.reflect.Array;
import java.lang.reflect.Field;
import java.lang.reflect.Proxy;
import java.util.ArrayList;

/**
 * Reads the objects that ObjectOutputStream wrote, and the primitive data between them. Each class descriptor of the
 * stream is matched with the class of its name that the latest user-defined loader on the stack finds; fields that
 * the local class lacks are read and dropped, and those that the stream lacks keep their defaults.
 *
 * The stream may come from anyone: every length, count and handle in it is checked before it is used, an array or
 * a string is made only as fast as its contents arrive, and a fault in the stream is an exception, the
 * StreamCorruptedException or InvalidClassException that the stored form documents.
 */
public class ObjectInputStream extends InputStream implements ObjectInput, ObjectStreamConstants {
    private static final int BUFFER_SIZE = 1024;
    /** Arrays longer than this are grown as their elements arrive rather than made at once. */
    private static final int DIRECT_ARRAY_LIMIT = 1 << 18;
    private static final int NULL_HANDLE = -1;
    private static final Object UNSHARED = new Object();

    private final InputStream in;
    private final byte[] buffer = new byte[BUFFER_SIZE];
    private int position;
    private int limit;
    private boolean blockMode;
    private int blockRemaining;
    private boolean defaultDataEnd;
    private final DataInputStream data;

    private final Handles handles = new Handles();
    private int passHandle = NULL_HANDLE;
    private int depth;
    private boolean closed;
    private boolean enableResolve;
    private final boolean enableOverride;
    private final ArrayList validations = new ArrayList();

    private Object currentObject;
    private ObjectStreamClass currentDesc;

    public ObjectInputStream(InputStream in) throws IOException, StreamCorruptedException {
        if (in == null) throw new NullPointerException();
        this.in = in;
        this.data = new DataInputStream(new Source());
        this.enableOverride = false;
        readStreamHeader();
        setBlockMode(true);
    }

    /** For a subclass that reads objects in its own way, through readObjectOverride. */
    protected ObjectInputStream() throws IOException, SecurityException {
        SecurityManager security = System.getSecurityManager();
        if (security != null) security.checkPermission(SUBCLASS_IMPLEMENTATION_PERMISSION);
        this.in = null;
        this.data = new DataInputStream(new Source());
        this.enableOverride = true;
    }

    public final Object readObject() throws IOException, ClassNotFoundException {
        if (enableOverride) return readObjectOverride();
        return readTopLevel(false);
    }

    protected Object readObjectOverride() throws IOException, ClassNotFoundException { return null; }

    /** Reads an object that nothing else in the stream may refer to, and that no later read may refer to. */
    public Object readUnshared() throws IOException, ClassNotFoundException { return readTopLevel(true); }

    private Object readTopLevel(boolean unshared) throws IOException, ClassNotFoundException {
        int outerHandle = passHandle;
        try {
            Object obj = readObject0(unshared);
            handles.markDependency(outerHandle, passHandle);
            ClassNotFoundException missing = handles.exceptionOf(passHandle);
            if (missing != null) throw missing;
            if (depth == 0) runValidations();
            return obj;
        } finally {
            passHandle = outerHandle;
            if (depth == 0) validations.clear();
            if (closed && depth == 0) handles.clear();
        }
    }

    public void defaultReadObject() throws IOException, ClassNotFoundException {
        if (currentObject == null || currentDesc == null) throw new NotActiveException("not in call to readObject");
        Object obj = currentObject == UNSHARED ? null : currentObject;
        setBlockMode(false);
        readFields(obj, currentDesc);
        setBlockMode(true);
        if (!currentDesc.hasWriteObjectData()) defaultDataEnd = true;
        ClassNotFoundException missing = handles.exceptionOf(passHandle);
        if (missing != null) throw missing;
    }

    public ObjectInputStream.GetField readFields() throws IOException, ClassNotFoundException {
        if (currentObject == null || currentDesc == null) throw new NotActiveException("not in call to readObject");
        setBlockMode(false);
        GetFieldImpl fields = new GetFieldImpl(currentDesc);
        setBlockMode(true);
        if (!currentDesc.hasWriteObjectData()) defaultDataEnd = true;
        return fields;
    }

    public void registerValidation(ObjectInputValidation obj, int priority)
        throws NotActiveException, InvalidObjectException {
        if (depth == 0) throw new NotActiveException("stream inactive");
        if (obj == null) throw new InvalidObjectException("null callback");
        int at = 0;
        while (at < validations.size() && ((Validation) validations.get(at)).priority >= priority) at++;
        validations.add(at, new Validation(obj, priority));
    }

    private void runValidations() throws InvalidObjectException {
        while (!validations.isEmpty()) ((Validation) validations.remove(0)).callback.validateObject();
    }

    private static final class Validation {
        final ObjectInputValidation callback;
        final int priority;

        Validation(ObjectInputValidation callback, int priority) {
            this.callback = callback;
            this.priority = priority;
        }
    }

    protected Class resolveClass(ObjectStreamClass desc) throws IOException, ClassNotFoundException {
        String name = desc.getName();
        try {
            return Class.forName(name, false, latestUserDefinedLoader());
        } catch (ClassNotFoundException e) {
            Class primitive = primitiveNamed(name);
            if (primitive != null) return primitive;
            throw e;
        }
    }

    private static Class primitiveNamed(String name) {
        Class[] primitives = {Boolean.TYPE, Byte.TYPE, Character.TYPE, Short.TYPE, Integer.TYPE, Long.TYPE,
                              Float.TYPE, Double.TYPE, Void.TYPE};
        for (int i = 0; i < primitives.length; i++) {
            if (primitives[i].getName().equals(name)) return primitives[i];
        }
        return null;
    }

    protected Class resolveProxyClass(String[] interfaces) throws IOException, ClassNotFoundException {
        ClassLoader loader = latestUserDefinedLoader();
        Class[] classes = new Class[interfaces.length];
        for (int i = 0; i < interfaces.length; i++) classes[i] = Class.forName(interfaces[i], false, loader);
        try {
            return Proxy.getProxyClass(loader, classes);
        } catch (IllegalArgumentException e) {
            throw new ClassNotFoundException(null, e);
        }
    }

    protected Object resolveObject(Object obj) throws IOException { return obj; }

    protected boolean enableResolveObject(boolean enable) throws SecurityException {
        if (enable == enableResolve) return enable;
        if (enable) {
            SecurityManager security = System.getSecurityManager();
            if (security != null) security.checkPermission(SUBSTITUTION_PERMISSION);
        }
        enableResolve = enable;
        return !enable;
    }

    protected void readStreamHeader() throws IOException, StreamCorruptedException {
        short magic = data.readShort();
        short version = data.readShort();
        if (magic != STREAM_MAGIC || version != STREAM_VERSION) {
            throw new StreamCorruptedException("invalid stream header: " + hex(magic & 0xFFFF, 4) + hex(version & 0xFFFF, 4));
        }
    }

    protected ObjectStreamClass readClassDescriptor() throws IOException, ClassNotFoundException {
        ObjectStreamClass desc = new ObjectStreamClass();
        desc.readNonProxy(this);
        return desc;
    }

    // Primitive data.

    public int read() throws IOException { return data.read(); }

    public int read(byte[] b, int off, int len) throws IOException {
        if (b == null) throw new NullPointerException();
        if (off < 0 || len < 0 || off > b.length - len) throw new IndexOutOfBoundsException();
        return data.read(b, off, len);
    }

    /** The bytes left in the current block of data. */
    public int available() throws IOException {
        if (!blockMode || defaultDataEnd) return 0;
        if (blockRemaining == 0) refillBlock();
        return blockRemaining;
    }

    public void close() throws IOException {
        closed = true;
        if (depth == 0) handles.clear();
        if (in != null) in.close();
    }

    public boolean readBoolean() throws IOException { return data.readBoolean(); }

    public byte readByte() throws IOException { return data.readByte(); }

    public int readUnsignedByte() throws IOException { return data.readUnsignedByte(); }

    public char readChar() throws IOException { return data.readChar(); }

    public short readShort() throws IOException { return data.readShort(); }

    public int readUnsignedShort() throws IOException { return data.readUnsignedShort(); }

    public int readInt() throws IOException { return data.readInt(); }

    public long readLong() throws IOException { return data.readLong(); }

    public float readFloat() throws IOException { return data.readFloat(); }

    public double readDouble() throws IOException { return data.readDouble(); }

    public void readFully(byte[] b) throws IOException { data.readFully(b); }

    public void readFully(byte[] b, int off, int len) throws IOException { data.readFully(b, off, len); }

    public int skipBytes(int len) throws IOException { return data.skipBytes(len); }

    /** @deprecated does not convert bytes to characters properly */
    public String readLine() throws IOException {
        StringBuffer line = new StringBuffer();
        for (int c = read(); c != -1; c = read()) {
            if (c == '\n') return line.toString();
            if (c == '\r') {
                if (peekInBlock() == '\n') read();
                return line.toString();
            }
            line.append((char) c);
        }
        return line.length() == 0 ? null : line.toString();
    }

    private int peekInBlock() throws IOException {
        if (!blockMode || defaultDataEnd || (blockRemaining == 0 && !refillBlock())) return -1;
        return peekRaw();
    }

    public String readUTF() throws IOException { return data.readUTF(); }

    /** The values of the fields of a class, as the stream has them, read by name. */
    public static abstract class GetField {
        public abstract ObjectStreamClass getObjectStreamClass();
        public abstract boolean defaulted(String name) throws IOException;
        public abstract boolean get(String name, boolean defaultValue) throws IOException;
        public abstract byte get(String name, byte defaultValue) throws IOException;
        public abstract char get(String name, char defaultValue) throws IOException;
        public abstract short get(String name, short defaultValue) throws IOException;
        public abstract int get(String name, int defaultValue) throws IOException;
        public abstract long get(String name, long defaultValue) throws IOException;
        public abstract float get(String name, float defaultValue) throws IOException;
        public abstract double get(String name, double defaultValue) throws IOException;
        public abstract Object get(String name, Object defaultValue) throws IOException;
    }

    // The input: a buffer over the underlying stream, through which block data and the marks of objects come.

    private final class Source extends InputStream {
        public int read() throws IOException {
            if (blockMode) {
                if (defaultDataEnd || (blockRemaining == 0 && !refillBlock())) return -1;
                blockRemaining--;
            }
            return readRaw();
        }

        public int read(byte[] b, int off, int len) throws IOException {
            if (len == 0) return 0;
            if (blockMode) {
                if (defaultDataEnd || (blockRemaining == 0 && !refillBlock())) return -1;
                len = Math.min(len, blockRemaining);
            }
            if (position == limit && !fill()) return -1;
            int count = Math.min(len, limit - position);
            System.arraycopy(buffer, position, b, off, count);
            position += count;
            if (blockMode) blockRemaining -= count;
            return count;
        }

        public int available() throws IOException { return ObjectInputStream.this.available(); }
    }

    private boolean fill() throws IOException {
        if (in == null) return false;
        int count = in.read(buffer, 0, buffer.length);
        if (count <= 0) return false;
        position = 0;
        limit = count;
        return true;
    }

    private int readRaw() throws IOException {
        if (position == limit && !fill()) return -1;
        return buffer[position++] & 0xFF;
    }

    private int peekRaw() throws IOException {
        if (position == limit && !fill()) return -1;
        return buffer[position] & 0xFF;
    }

    private byte readMark() throws IOException {
        int mark = readRaw();
        if (mark < 0) throw new EOFException();
        return (byte) mark;
    }

    private byte peekMark() throws IOException {
        int mark = peekRaw();
        if (mark < 0) throw new EOFException();
        return (byte) mark;
    }

    /** Takes the header of the next block, past any resets; false if no block of data comes next. */
    private boolean refillBlock() throws IOException {
        for (;;) {
            int mark = peekRaw();
            if (mark == TC_BLOCKDATA) {
                readRaw();
                int length = readRaw();
                if (length < 0) throw new EOFException();
                blockRemaining = length;
            } else if (mark == TC_BLOCKDATALONG) {
                readRaw();
                boolean wasBlock = blockMode;
                blockMode = false;
                int length = data.readInt();
                blockMode = wasBlock;
                if (length < 0) throw new StreamCorruptedException("illegal block data header length: " + length);
                blockRemaining = length;
            } else if (mark == TC_RESET) {
                readRaw();
                handleReset();
                continue;
            } else {
                return false;
            }
            if (blockRemaining > 0) return true;
        }
    }

    private void skipBlockData() throws IOException {
        while (blockRemaining > 0 || refillBlock()) {
            while (blockRemaining > 0) {
                if (position == limit && !fill()) throw new EOFException();
                int count = Math.min(blockRemaining, limit - position);
                position += count;
                blockRemaining -= count;
            }
        }
    }

    private boolean setBlockMode(boolean mode) throws IOException {
        if (blockMode == mode) return mode;
        if (blockMode && blockRemaining > 0) throw new IllegalStateException("unread block data");
        blockMode = mode;
        return !mode;
    }

    private void handleReset() throws StreamCorruptedException {
        if (depth > 0) throw new StreamCorruptedException("unexpected reset; recursion depth: " + depth);
        handles.clear();
    }

    // Objects.

    private Object readObject0(boolean unshared) throws IOException, ClassNotFoundException {
        boolean oldMode = blockMode;
        if (oldMode) {
            if (defaultDataEnd) throw eof();
            if (blockRemaining > 0 || refillBlock()) throw optionalData(blockRemaining);
            setBlockMode(false);
        }
        byte mark;
        while ((mark = peekMark()) == TC_RESET) {
            readMark();
            handleReset();
        }
        depth++;
        try {
            switch (mark) {
            case TC_NULL:
                readMark();
                passHandle = NULL_HANDLE;
                return null;
            case TC_REFERENCE:
                return readHandle(unshared);
            case TC_CLASS:
                return readClass(unshared);
            case TC_CLASSDESC:
            case TC_PROXYCLASSDESC:
                return readClassDesc(unshared);
            case TC_STRING:
            case TC_LONGSTRING:
                return checkResolve(readString(unshared));
            case TC_ARRAY:
                return checkResolve(readArray(unshared));
            case TC_OBJECT:
                return checkResolve(readOrdinaryObject(unshared));
            case TC_EXCEPTION:
                throw new WriteAbortedException("writing aborted", readFatalException());
            case TC_BLOCKDATA:
            case TC_BLOCKDATALONG:
                if (oldMode) {
                    setBlockMode(true);
                    refillBlock();
                    throw optionalData(blockRemaining);
                }
                throw new StreamCorruptedException("unexpected block data");
            case TC_ENDBLOCKDATA:
                if (oldMode) throw eof();
                throw new StreamCorruptedException("unexpected end of block data");
            default:
                throw new StreamCorruptedException("invalid type code: " + hex(mark & 0xFF, 2));
            }
        } finally {
            depth--;
            blockMode = oldMode;
        }
    }

    private static OptionalDataException optionalData(int length) { return new OptionalDataException(length); }

    private static OptionalDataException eof() { return new OptionalDataException(true); }

    private static String hex(int value, int digits) {
        String text = Integer.toHexString(value).toUpperCase();
        while (text.length() < digits) text = "0" + text;
        return text;
    }

    private Object checkResolve(Object obj) throws IOException {
        if (!enableResolve || handles.exceptionOf(passHandle) != null) return obj;
        Object replacement = resolveObject(obj);
        if (replacement != obj) handles.setObject(passHandle, replacement);
        return replacement;
    }

    private Object readHandle(boolean unshared) throws IOException {
        readMark();
        int handle = data.readInt() - baseWireHandle;
        if (handle < 0 || handle >= handles.size()) {
            throw new StreamCorruptedException("invalid handle value: " + hex(handle + baseWireHandle, 8));
        }
        if (unshared) throw new InvalidObjectException("cannot read back reference as unshared");
        Object obj = handles.objectAt(handle);
        if (obj == UNSHARED) throw new InvalidObjectException("cannot read back reference to unshared object");
        passHandle = handle;
        return obj;
    }

    private Class readClass(boolean unshared) throws IOException, ClassNotFoundException {
        readMark();
        ObjectStreamClass desc = readClassDesc(false);
        if (desc == null) throw new StreamCorruptedException("null class descriptor of a class object");
        Class cl = desc.forClass();
        passHandle = handles.assign(unshared ? UNSHARED : cl);
        ClassNotFoundException missing = desc.getResolveException();
        if (missing != null) handles.markException(passHandle, missing);
        return cl;
    }

    private ObjectStreamClass readClassDesc(boolean unshared) throws IOException, ClassNotFoundException {
        switch (peekMark()) {
        case TC_NULL:
            readMark();
            passHandle = NULL_HANDLE;
            return null;
        case TC_REFERENCE:
            Object desc = readHandle(unshared);
            if (!(desc instanceof ObjectStreamClass)) throw new StreamCorruptedException("invalid class descriptor");
            return (ObjectStreamClass) desc;
        case TC_PROXYCLASSDESC:
            return readProxyDesc(unshared);
        case TC_CLASSDESC:
            return readNonProxyDesc(unshared);
        default:
            throw new StreamCorruptedException("invalid type code: " + hex(peekMark() & 0xFF, 2));
        }
    }

    private ObjectStreamClass readProxyDesc(boolean unshared) throws IOException, ClassNotFoundException {
        readMark();
        ObjectStreamClass desc = new ObjectStreamClass();
        desc.markProxy();
        int descHandle = handles.assign(unshared ? UNSHARED : desc);
        passHandle = NULL_HANDLE;
        int count = data.readInt();
        if (count < 0 || count > 65535) throw new StreamCorruptedException("invalid interface count: " + count);
        String[] interfaces = new String[count];
        for (int i = 0; i < count; i++) interfaces[i] = data.readUTF();

        Class cl = null;
        ClassNotFoundException missing = null;
        setBlockMode(true);
        try {
            cl = resolveProxyClass(interfaces);
            if (cl == null) missing = new ClassNotFoundException("null class");
        } catch (ClassNotFoundException e) {
            missing = e;
        }
        skipCustomData();
        desc.initFromStream(desc, cl, missing, readClassDesc(false));
        passHandle = descHandle;
        return desc;
    }

    private ObjectStreamClass readNonProxyDesc(boolean unshared) throws IOException, ClassNotFoundException {
        readMark();
        ObjectStreamClass desc = new ObjectStreamClass();
        int descHandle = handles.assign(unshared ? UNSHARED : desc);
        passHandle = NULL_HANDLE;
        ObjectStreamClass model = readClassDescriptor();

        Class cl = null;
        ClassNotFoundException missing = null;
        setBlockMode(true);
        try {
            cl = resolveClass(model);
            if (cl == null) missing = new ClassNotFoundException("null class");
        } catch (ClassNotFoundException e) {
            missing = e;
        }
        skipCustomData();
        desc.initFromStream(model, cl, missing, readClassDesc(false));
        passHandle = descHandle;
        return desc;
    }

    /** Called by a class descriptor for the types of its reference fields. */
    String readTypeString() throws IOException {
        int outerHandle = passHandle;
        try {
            byte mark = peekMark();
            if (mark == TC_REFERENCE || mark == TC_STRING || mark == TC_LONGSTRING) {
                Object text = mark == TC_REFERENCE ? readHandle(false) : readString(false);
                if (!(text instanceof String)) throw new StreamCorruptedException("invalid field type descriptor");
                return (String) text;
            }
            throw new StreamCorruptedException("invalid type code: " + hex(mark & 0xFF, 2));
        } finally {
            passHandle = outerHandle;
        }
    }

    /** Whatever a class's writeObject or annotateClass wrote after what its reader took. */
    private void skipCustomData() throws IOException, ClassNotFoundException {
        int outerHandle = passHandle;
        for (;;) {
            if (blockMode) {
                skipBlockData();
                setBlockMode(false);
            }
            switch (peekMark()) {
            case TC_BLOCKDATA:
            case TC_BLOCKDATALONG:
                setBlockMode(true);
                break;
            case TC_ENDBLOCKDATA:
                readMark();
                passHandle = outerHandle;
                return;
            default:
                readObject0(false);
                break;
            }
        }
    }

    private String readString(boolean unshared) throws IOException {
        byte mark = readMark();
        long length;
        if (mark == TC_STRING) {
            length = data.readUnsignedShort();
        } else {
            length = data.readLong();
            if (length < 0 || length > Integer.MAX_VALUE * 3L) {
                throw new StreamCorruptedException("invalid string length: " + length);
            }
        }
        String text = readModifiedUtf8(length);
        passHandle = handles.assign(unshared ? UNSHARED : text);
        return text;
    }

    /** The characters grow as their bytes arrive, whatever length the stream claims. */
    private String readModifiedUtf8(long length) throws IOException {
        StringBuffer text = new StringBuffer((int) Math.min(length, BUFFER_SIZE));
        while (length > 0) {
            int first = readByteOrEnd();
            length--;
            if (first < 0x80) {
                text.append((char) first);
            } else if ((first & 0xE0) == 0xC0) {
                if (length < 1) throw new UTFDataFormatException();
                text.append((char) (((first & 0x1F) << 6) | continuation()));
                length--;
            } else if ((first & 0xF0) == 0xE0) {
                if (length < 2) throw new UTFDataFormatException();
                int second = continuation();
                text.append((char) (((first & 0x0F) << 12) | (second << 6) | continuation()));
                length -= 2;
            } else {
                throw new UTFDataFormatException();
            }
        }
        return text.toString();
    }

    private int readByteOrEnd() throws IOException {
        int b = readRaw();
        if (b < 0) throw new EOFException();
        return b;
    }

    private int continuation() throws IOException {
        int b = readByteOrEnd();
        if ((b & 0xC0) != 0x80) throw new UTFDataFormatException();
        return b & 0x3F;
    }

    private Object readArray(boolean unshared) throws IOException, ClassNotFoundException {
        readMark();
        ObjectStreamClass desc = readClassDesc(false);
        if (desc == null) throw new StreamCorruptedException("null class descriptor of an array");
        int length = data.readInt();
        if (length < 0) throw new StreamCorruptedException("Array length is negative");
        Class cl = desc.forClass();
        Class component = null;
        if (cl != null) {
            component = cl.getComponentType();
            if (component == null) throw new InvalidClassException(cl.getName(), "not an array class");
        }
        if (component != null && component.isPrimitive()) {
            Object array = readPrimitiveArray(component, length);
            passHandle = handles.assign(unshared ? UNSHARED : array);
            return array;
        }

        boolean direct = length <= DIRECT_ARRAY_LIMIT;
        Object[] elements = component == null ? null
                          : direct ? (Object[]) Array.newInstance(component, length) : new Object[DIRECT_ARRAY_LIMIT];
        int arrayHandle = handles.assign(unshared ? UNSHARED : elements);
        if (desc.getResolveException() != null) handles.markException(arrayHandle, desc.getResolveException());
        for (int i = 0; i < length; i++) {
            Object element = readObject0(false);
            handles.markDependency(arrayHandle, passHandle);
            if (elements == null) continue;
            if (i == elements.length) {
                Object[] larger = new Object[(int) Math.min(length, 2L * elements.length)];
                System.arraycopy(elements, 0, larger, 0, i);
                elements = larger;
            }
            if (element != null && !component.isInstance(element)) {
                throw new ClassCastException("cannot store an instance of " + element.getClass().getName()
                                             + " in an array of " + component.getName());
            }
            elements[i] = element;
        }
        if (elements != null && !direct) {
            Object[] array = (Object[]) Array.newInstance(component, length);
            System.arraycopy(elements, 0, array, 0, length);
            elements = array;
            handles.setObject(arrayHandle, array);
        }
        passHandle = arrayHandle;
        return elements;
    }

    /** In pieces of a bounded size, joined once all have come. */
    private Object readPrimitiveArray(Class component, int length) throws IOException {
        int size = ObjectStreamClass.sizeOf(ObjectStreamClass.descriptorOf(component).charAt(0));
        if (length <= DIRECT_ARRAY_LIMIT) return readPrimitives(component, length);
        ArrayList pieces = new ArrayList();
        for (int done = 0; done < length; done += DIRECT_ARRAY_LIMIT) {
            pieces.add(readPrimitives(component, Math.min(DIRECT_ARRAY_LIMIT, length - done)));
        }
        Object array = Array.newInstance(component, length);
        for (int i = 0; i < pieces.size(); i++) {
            Object piece = pieces.get(i);
            System.arraycopy(piece, 0, array, i * DIRECT_ARRAY_LIMIT, Array.getLength(piece));
        }
        return array;
    }

    private Object readPrimitives(Class component, int length) throws IOException {
        if (component == Byte.TYPE) {
            byte[] values = new byte[length];
            data.readFully(values);
            return values;
        }
        if (component == Integer.TYPE) {
            int[] values = new int[length];
            for (int i = 0; i < length; i++) values[i] = data.readInt();
            return values;
        }
        if (component == Long.TYPE) {
            long[] values = new long[length];
            for (int i = 0; i < length; i++) values[i] = data.readLong();
            return values;
        }
        if (component == Double.TYPE) {
            double[] values = new double[length];
            for (int i = 0; i < length; i++) values[i] = data.readDouble();
            return values;
        }
        if (component == Float.TYPE) {
            float[] values = new float[length];
            for (int i = 0; i < length; i++) values[i] = data.readFloat();
            return values;
        }
        if (component == Character.TYPE) {
            char[] values = new char[length];
            for (int i = 0; i < length; i++) values[i] = data.readChar();
            return values;
        }
        if (component == Short.TYPE) {
            short[] values = new short[length];
            for (int i = 0; i < length; i++) values[i] = data.readShort();
            return values;
        }
        if (component == Boolean.TYPE) {
            boolean[] values = new boolean[length];
            for (int i = 0; i < length; i++) values[i] = data.readBoolean();
            return values;
        }
        throw new InvalidClassException(component.getName(), "not a primitive type");
    }

    private Object readOrdinaryObject(boolean unshared) throws IOException, ClassNotFoundException {
        readMark();
        ObjectStreamClass desc = readClassDesc(false);
        if (desc == null) throw new StreamCorruptedException("null class descriptor of an object");
        desc.checkDeserialize();
        Class cl = desc.forClass();
        if (cl == String.class || cl == Class.class || cl == ObjectStreamClass.class) {
            throw new InvalidClassException("invalid class descriptor");
        }
        Object obj = null;
        if (cl != null && desc.isInstantiable()) {
            try {
                obj = desc.newInstance();
            } catch (InstantiationException e) {
                throw instanceFailure(desc, e);
            } catch (IllegalAccessException e) {
                throw instanceFailure(desc, e);
            } catch (java.lang.reflect.InvocationTargetException e) {
                throw instanceFailure(desc, e);
            }
        }
        int objectHandle = handles.assign(unshared ? UNSHARED : obj);
        passHandle = objectHandle;
        if (desc.getResolveException() != null) handles.markException(objectHandle, desc.getResolveException());

        if (desc.isExternalizable()) {
            readExternalData((Externalizable) obj, desc, objectHandle);
        } else {
            readSerialData(obj, desc, objectHandle);
        }
        passHandle = objectHandle;
        if (obj != null && handles.exceptionOf(objectHandle) == null && desc.hasReadResolveMethod()) {
            Object replacement = desc.invokeReadResolve(obj);
            if (replacement != obj) {
                obj = replacement;
                if (!unshared) handles.setObject(objectHandle, obj);
            }
        }
        return obj;
    }

    private static InvalidClassException instanceFailure(ObjectStreamClass desc, Exception e) {
        InvalidClassException failure = new InvalidClassException(desc.getName(), "unable to create instance");
        failure.initCause(e);
        return failure;
    }

    private void readExternalData(Externalizable obj, ObjectStreamClass desc, int objectHandle)
        throws IOException, ClassNotFoundException {
        Object savedObject = currentObject;
        ObjectStreamClass savedDesc = currentDesc;
        currentObject = obj;
        currentDesc = null;
        boolean blocked = desc.hasBlockExternalData();
        try {
            if (blocked) setBlockMode(true);
            if (obj != null) {
                try {
                    obj.readExternal(this);
                } catch (ClassNotFoundException e) {
                    handles.markException(objectHandle, e);
                }
            } else if (!blocked) {
                throw desc.getResolveException() != null ? desc.getResolveException()
                                                          : new ClassNotFoundException(desc.getName());
            }
            if (blocked) skipCustomData();
        } finally {
            currentObject = savedObject;
            currentDesc = savedDesc;
        }
    }

    /**
     * The classes of the object from the topmost down: each class of the stream, with a local class of its name where
     * there is one, and each serializable local class that the stream lacks, which has no data there.
     */
    private void readSerialData(Object obj, ObjectStreamClass desc, int objectHandle)
        throws IOException, ClassNotFoundException {
        ArrayList slots = new ArrayList();
        ArrayList hasData = new ArrayList();
        ObjectStreamClass next = desc;
        for (Class local = desc.forClass(); local != null && Serializable.class.isAssignableFrom(local);
             local = local.getSuperclass()) {
            ObjectStreamClass match = next;
            while (match != null && !match.getName().equals(local.getName())) match = match.getSuperDesc();
            if (match == null) {
                slots.add(ObjectStreamClass.lookup(local, true));
                hasData.add(Boolean.FALSE);
                continue;
            }
            for (; next != match; next = next.getSuperDesc()) {
                slots.add(next);
                hasData.add(Boolean.TRUE);
            }
            slots.add(match);
            hasData.add(Boolean.TRUE);
            next = match.getSuperDesc();
        }
        for (; next != null; next = next.getSuperDesc()) {
            slots.add(next);
            hasData.add(Boolean.TRUE);
        }

        for (int i = slots.size() - 1; i >= 0; i--) {
            ObjectStreamClass slot = (ObjectStreamClass) slots.get(i);
            if (hasData.get(i) == Boolean.FALSE) {
                if (obj != null && handles.exceptionOf(objectHandle) == null) slot.invokeReadObjectNoData(obj);
                continue;
            }
            boolean ownMethod = slot.hasReadObjectMethod() && slot.forClass() != null
                && slot.forClass().isInstance(obj) && handles.exceptionOf(objectHandle) == null;
            if (obj != null && ownMethod) {
                Object savedObject = currentObject;
                ObjectStreamClass savedDesc = currentDesc;
                currentObject = obj;
                currentDesc = slot;
                try {
                    setBlockMode(true);
                    slot.invokeReadObject(obj, this);
                } catch (ClassNotFoundException e) {
                    handles.markException(objectHandle, e);
                } finally {
                    currentObject = savedObject;
                    currentDesc = savedDesc;
                    defaultDataEnd = false;
                }
            } else {
                readFields(obj, slot);
            }
            passHandle = objectHandle;
            if (slot.hasWriteObjectData()) {
                skipCustomData();
            } else {
                setBlockMode(false);
            }
        }
    }

    /** The primitive values, then the objects, of the descriptor's fields; into the object where it has the field. */
    private void readFields(Object obj, ObjectStreamClass desc) throws IOException, ClassNotFoundException {
        int objectHandle = passHandle;
        ObjectStreamField[] fields = desc.fields();
        for (int i = 0; i < fields.length; i++) {
            if (!fields[i].isPrimitive()) continue;
            Field target = obj == null ? null : fields[i].field;
            switch (fields[i].getTypeCode()) {
            case 'Z': {
                boolean v = data.readBoolean();
                if (target != null) ObjectStreamClass.setBoolean(obj, target, v);
                break;
            }
            case 'B': {
                byte v = data.readByte();
                if (target != null) ObjectStreamClass.setByte(obj, target, v);
                break;
            }
            case 'C': {
                char v = data.readChar();
                if (target != null) ObjectStreamClass.setChar(obj, target, v);
                break;
            }
            case 'S': {
                short v = data.readShort();
                if (target != null) ObjectStreamClass.setShort(obj, target, v);
                break;
            }
            case 'I': {
                int v = data.readInt();
                if (target != null) ObjectStreamClass.setInt(obj, target, v);
                break;
            }
            case 'J': {
                long v = data.readLong();
                if (target != null) ObjectStreamClass.setLong(obj, target, v);
                break;
            }
            case 'F': {
                float v = data.readFloat();
                if (target != null) ObjectStreamClass.setFloat(obj, target, v);
                break;
            }
            default: {
                double v = data.readDouble();
                if (target != null) ObjectStreamClass.setDouble(obj, target, v);
                break;
            }
            }
        }
        for (int i = 0; i < fields.length; i++) {
            if (fields[i].isPrimitive()) continue;
            Object value = readObject0(fields[i].isUnshared());
            handles.markDependency(objectHandle, passHandle);
            Field target = obj == null ? null : fields[i].field;
            if (target == null) continue;
            if (value != null && !target.getType().isInstance(value)) {
                throw new ClassCastException("cannot assign instance of " + value.getClass().getName() + " to field "
                                             + target.getDeclaringClass().getName() + '.' + target.getName()
                                             + " of type " + target.getType().getName() + " in instance of "
                                             + obj.getClass().getName());
            }
            ObjectStreamClass.setObject(obj, target, value);
        }
        passHandle = objectHandle;
    }

    private IOException readFatalException() throws IOException {
        readMark();
        handles.clear();
        Object thrown;
        try {
            thrown = readObject0(false);
        } catch (ClassNotFoundException e) {
            throw new StreamCorruptedException("unknown class of the exception that ended the writing");
        }
        handles.clear();
        if (!(thrown instanceof IOException)) throw new StreamCorruptedException("invalid exception that ended the writing");
        return (IOException) thrown;
    }

    private final class GetFieldImpl extends GetField {
        private final ObjectStreamClass desc;
        private final Object[] values;

        GetFieldImpl(ObjectStreamClass desc) throws IOException, ClassNotFoundException {
            this.desc = desc;
            ObjectStreamField[] fields = desc.fields();
            values = new Object[fields.length];
            int objectHandle = passHandle;
            for (int i = 0; i < fields.length; i++) {
                if (fields[i].isPrimitive()) values[i] = readPrimitive(fields[i].getTypeCode());
            }
            for (int i = 0; i < fields.length; i++) {
                if (fields[i].isPrimitive()) continue;
                values[i] = readObject0(fields[i].isUnshared());
                handles.markDependency(objectHandle, passHandle);
            }
            passHandle = objectHandle;
        }

        public ObjectStreamClass getObjectStreamClass() { return desc; }

        public boolean defaulted(String name) throws IOException { return indexOf(name, (char) 0) < 0; }

        /** The position of the stream's value; -1 where the local class has a field that the stream lacks. */
        private int indexOf(String name, char code) {
            ObjectStreamField[] fields = desc.fields();
            for (int i = 0; i < fields.length; i++) {
                if (!fields[i].getName().equals(name)) continue;
                if (code == 0 || (code == 'L' ? !fields[i].isPrimitive() : fields[i].getTypeCode() == code)) return i;
                throw new IllegalArgumentException("no such field " + name + " with type " + code);
            }
            ObjectStreamClass local = desc.getLocalDesc();
            if (local != null && local.getField(name) != null) return -1;
            throw new IllegalArgumentException("no such field " + name);
        }

        private Object value(String name, char code) {
            int at = indexOf(name, code);
            return at < 0 ? null : values[at];
        }

        public boolean get(String name, boolean v) {
            Object value = value(name, 'Z');
            return value == null ? v : ((Boolean) value).booleanValue();
        }

        public byte get(String name, byte v) {
            Object value = value(name, 'B');
            return value == null ? v : ((Byte) value).byteValue();
        }

        public char get(String name, char v) {
            Object value = value(name, 'C');
            return value == null ? v : ((Character) value).charValue();
        }

        public short get(String name, short v) {
            Object value = value(name, 'S');
            return value == null ? v : ((Short) value).shortValue();
        }

        public int get(String name, int v) {
            Object value = value(name, 'I');
            return value == null ? v : ((Integer) value).intValue();
        }

        public long get(String name, long v) {
            Object value = value(name, 'J');
            return value == null ? v : ((Long) value).longValue();
        }

        public float get(String name, float v) {
            Object value = value(name, 'F');
            return value == null ? v : ((Float) value).floatValue();
        }

        public double get(String name, double v) {
            Object value = value(name, 'D');
            return value == null ? v : ((Double) value).doubleValue();
        }

        public Object get(String name, Object v) {
            int at = indexOf(name, 'L');
            return at < 0 ? v : values[at];
        }
    }

    private Object readPrimitive(char code) throws IOException {
        switch (code) {
        case 'Z': return data.readBoolean() ? Boolean.TRUE : Boolean.FALSE;
        case 'B': return new Byte(data.readByte());
        case 'C': return new Character(data.readChar());
        case 'S': return new Short(data.readShort());
        case 'I': return new Integer(data.readInt());
        case 'J': return new Long(data.readLong());
        case 'F': return new Float(data.readFloat());
        default: return new Double(data.readDouble());
        }
    }

    /**
     * The objects of the stream by handle. An object whose class could not be found, or that refers to one, carries
     * the ClassNotFoundException, which the outermost readObject that reaches it throws.
     */
    private static final class Handles {
        private Object[] objects = new Object[16];
        private ClassNotFoundException[] exceptions = new ClassNotFoundException[16];
        private int size;

        int size() { return size; }

        int assign(Object obj) {
            if (size == objects.length) {
                Object[] moreObjects = new Object[size * 2];
                ClassNotFoundException[] moreExceptions = new ClassNotFoundException[size * 2];
                System.arraycopy(objects, 0, moreObjects, 0, size);
                System.arraycopy(exceptions, 0, moreExceptions, 0, size);
                objects = moreObjects;
                exceptions = moreExceptions;
            }
            objects[size] = obj;
            return size++;
        }

        Object objectAt(int handle) { return objects[handle]; }

        void setObject(int handle, Object obj) {
            if (handle >= 0 && objects[handle] != UNSHARED) objects[handle] = obj;
        }

        void markException(int handle, ClassNotFoundException e) {
            if (handle >= 0 && exceptions[handle] == null) exceptions[handle] = e;
        }

        void markDependency(int dependent, int target) {
            if (dependent >= 0 && target >= 0 && exceptions[target] != null) markException(dependent, exceptions[target]);
        }

        ClassNotFoundException exceptionOf(int handle) { return handle < 0 ? null : exceptions[handle]; }

        void clear() {
            for (int i = 0; i < size; i++) {
                objects[i] = null;
                exceptions[i] = null;
            }
            size = 0;
        }
    }

    static native Object allocateNewObject(Class cl, Class constructorClass)
        throws InstantiationException, IllegalAccessException;

    private static native ClassLoader latestUserDefinedLoader();
}
