package java.io;

import java.lang.reflect.Array;
import java.lang.reflect.Field;
import java.util.IdentityHashMap;

/**
 * Writes objects in the stored form that ObjectInputStream reads: a header, then objects, each written once and
 * referred to by its handle after that, with the descriptors of their classes, and primitive data in blocks.
 *
 * Primitive data that the program writes goes into blocks of at most 1024 bytes. Each change between block data and
 * the marks and values of objects passes what is buffered on to the underlying stream, so that what a completed
 * writeObject wrote is there without a flush, as programs of the period expect.
 */
public class ObjectOutputStream extends OutputStream implements ObjectOutput, ObjectStreamConstants {
    private static final int BLOCK_SIZE = 1024;

    private final OutputStream out;
    private final byte[] pending = new byte[BLOCK_SIZE];
    private int pendingLength;
    private final byte[] block = new byte[BLOCK_SIZE];
    private int blockLength;
    private boolean blockMode;
    private final DataOutputStream data;

    private final IdentityHashMap handles = new IdentityHashMap();
    private final IdentityHashMap replacements = new IdentityHashMap();
    private int nextHandle;
    private int depth;
    private int protocol = PROTOCOL_VERSION_2;
    private boolean enableReplace;
    private final boolean enableOverride;

    // The object whose class's writeObject method runs, and that class's descriptor.
    private Object currentObject;
    private ObjectStreamClass currentDesc;
    private PutFieldImpl currentPut;

    public ObjectOutputStream(OutputStream out) throws IOException {
        if (out == null) throw new NullPointerException();
        this.out = out;
        this.data = new DataOutputStream(new Sink());
        this.enableOverride = false;
        writeStreamHeader();
        setBlockMode(true);
    }

    /** For a subclass that writes objects in its own way, through writeObjectOverride. */
    protected ObjectOutputStream() throws IOException, SecurityException {
        SecurityManager security = System.getSecurityManager();
        if (security != null) security.checkPermission(SUBCLASS_IMPLEMENTATION_PERMISSION);
        this.out = null;
        this.data = new DataOutputStream(new Sink());
        this.enableOverride = true;
    }

    public void useProtocolVersion(int version) throws IOException {
        if (!handles.isEmpty()) throw new IllegalStateException("stream non-empty");
        if (version != PROTOCOL_VERSION_1 && version != PROTOCOL_VERSION_2) {
            throw new IllegalArgumentException("unknown version: " + version);
        }
        protocol = version;
    }

    int getProtocolVersion() { return protocol; }

    public final void writeObject(Object obj) throws IOException {
        if (enableOverride) {
            writeObjectOverride(obj);
            return;
        }
        try {
            writeObject0(obj, false);
        } catch (IOException e) {
            if (depth == 0) writeFatalException(e);
            throw e;
        }
    }

    protected void writeObjectOverride(Object obj) throws IOException {}

    /** Writes the object anew, even if it was written before, and never lets a later write refer to it. */
    public void writeUnshared(Object obj) throws IOException {
        try {
            writeObject0(obj, true);
        } catch (IOException e) {
            if (depth == 0) writeFatalException(e);
            throw e;
        }
    }

    public void defaultWriteObject() throws IOException {
        if (currentObject == null || currentDesc == null) throw new NotActiveException("not in call to writeObject");
        setBlockMode(false);
        writeFields(currentObject, currentDesc);
        setBlockMode(true);
    }

    public ObjectOutputStream.PutField putFields() throws IOException {
        if (currentObject == null || currentDesc == null) throw new NotActiveException("not in call to writeObject");
        if (currentPut == null) currentPut = new PutFieldImpl(currentDesc);
        return currentPut;
    }

    public void writeFields() throws IOException {
        if (currentPut == null) throw new NotActiveException("no current PutField object");
        setBlockMode(false);
        currentPut.writeValues();
        setBlockMode(true);
    }

    /** Forgets every object written, so that each is written anew; the reader forgets them too. */
    public void reset() throws IOException {
        if (depth != 0) throw new IOException("stream active");
        setBlockMode(false);
        data.writeByte(TC_RESET);
        forget();
        setBlockMode(true);
    }

    protected void annotateClass(Class cl) throws IOException {}

    protected void annotateProxyClass(Class cl) throws IOException {}

    protected Object replaceObject(Object obj) throws IOException { return obj; }

    protected boolean enableReplaceObject(boolean enable) throws SecurityException {
        if (enable == enableReplace) return enable;
        if (enable) {
            SecurityManager security = System.getSecurityManager();
            if (security != null) security.checkPermission(SUBSTITUTION_PERMISSION);
        }
        enableReplace = enable;
        return !enable;
    }

    protected void writeStreamHeader() throws IOException {
        data.writeShort(STREAM_MAGIC);
        data.writeShort(STREAM_VERSION);
    }

    protected void writeClassDescriptor(ObjectStreamClass desc) throws IOException { desc.writeNonProxy(this, protocol); }

    // Primitive data, written in blocks.

    public void write(int b) throws IOException { data.write(b); }

    public void write(byte[] b) throws IOException { data.write(b, 0, b.length); }

    public void write(byte[] b, int off, int len) throws IOException {
        if (b == null) throw new NullPointerException();
        if (off < 0 || len < 0 || off > b.length - len) throw new IndexOutOfBoundsException();
        data.write(b, off, len);
    }

    public void flush() throws IOException {
        drain();
        if (out != null) out.flush();
    }

    protected void drain() throws IOException {
        closeBlock();
        passOn();
    }

    public void close() throws IOException {
        flush();
        if (out != null) out.close();
    }

    public void writeBoolean(boolean v) throws IOException { data.writeBoolean(v); }

    public void writeByte(int v) throws IOException { data.writeByte(v); }

    public void writeShort(int v) throws IOException { data.writeShort(v); }

    public void writeChar(int v) throws IOException { data.writeChar(v); }

    public void writeInt(int v) throws IOException { data.writeInt(v); }

    public void writeLong(long v) throws IOException { data.writeLong(v); }

    public void writeFloat(float v) throws IOException { data.writeFloat(v); }

    public void writeDouble(double v) throws IOException { data.writeDouble(v); }

    public void writeBytes(String s) throws IOException { data.writeBytes(s); }

    public void writeChars(String s) throws IOException { data.writeChars(s); }

    public void writeUTF(String s) throws IOException { data.writeUTF(s); }

    /** The values of the fields of a class, set by name and written by writeFields. */
    public static abstract class PutField {
        public abstract void put(String name, boolean value);
        public abstract void put(String name, byte value);
        public abstract void put(String name, char value);
        public abstract void put(String name, short value);
        public abstract void put(String name, int value);
        public abstract void put(String name, long value);
        public abstract void put(String name, float value);
        public abstract void put(String name, double value);
        public abstract void put(String name, Object value);

        /** @deprecated writes the values without their marks; writeFields is the way */
        public abstract void write(ObjectOutput out) throws IOException;
    }

    // The buffers. Bytes pass through `pending` to the underlying stream; block data gathers in `block` first.

    private final class Sink extends OutputStream {
        public void write(int b) throws IOException {
            if (blockMode) {
                if (blockLength == BLOCK_SIZE) closeBlock();
                block[blockLength++] = (byte) b;
            } else {
                if (pendingLength == BLOCK_SIZE) passOn();
                pending[pendingLength++] = (byte) b;
            }
        }

        public void write(byte[] b, int off, int len) throws IOException {
            while (len > 0) {
                byte[] into = blockMode ? block : pending;
                int used = blockMode ? blockLength : pendingLength;
                if (used == BLOCK_SIZE) {
                    if (blockMode) closeBlock();
                    else passOn();
                    continue;
                }
                int count = Math.min(len, BLOCK_SIZE - used);
                System.arraycopy(b, off, into, used, count);
                if (blockMode) blockLength += count;
                else pendingLength += count;
                off += count;
                len -= count;
            }
        }
    }

    /** Answers the mode before. */
    private boolean setBlockMode(boolean mode) throws IOException {
        if (blockMode == mode) return mode;
        drain();
        blockMode = mode;
        return !mode;
    }

    private void closeBlock() throws IOException {
        if (blockLength == 0) return;
        boolean wasBlock = blockMode;
        blockMode = false;
        if (blockLength <= 0xFF) {
            data.writeByte(TC_BLOCKDATA);
            data.writeByte(blockLength);
        } else {
            data.writeByte(TC_BLOCKDATALONG);
            data.writeInt(blockLength);
        }
        int length = blockLength;
        blockLength = 0;
        data.write(block, 0, length);
        blockMode = wasBlock;
    }

    private void passOn() throws IOException {
        if (pendingLength == 0) return;
        if (out == null) throw new IOException("no stream to write to");
        out.write(pending, 0, pendingLength);
        pendingLength = 0;
    }

    // Objects.

    private void forget() {
        handles.clear();
        replacements.clear();
        nextHandle = 0;
    }

    /** An unshared object takes a handle that nothing can refer to. */
    private void assignHandle(Object obj, boolean unshared) {
        if (!unshared) handles.put(obj, new Integer(nextHandle));
        nextHandle++;
    }

    private boolean writtenBefore(Object obj) throws IOException {
        Integer handle = (Integer) handles.get(obj);
        if (handle == null) return false;
        data.writeByte(TC_REFERENCE);
        data.writeInt(baseWireHandle + handle.intValue());
        return true;
    }

    private void writeObject0(Object obj, boolean unshared) throws IOException {
        boolean oldMode = setBlockMode(false);
        depth++;
        try {
            if (replacements.containsKey(obj)) obj = replacements.get(obj);
            if (writeSpecial(obj, unshared)) return;

            Object original = obj;
            Class cl = obj.getClass();
            ObjectStreamClass desc;
            for (;;) {
                desc = ObjectStreamClass.lookup(cl, true);
                if (!desc.hasWriteReplaceMethod()) break;
                obj = desc.invokeWriteReplace(obj);
                if (obj == null || obj.getClass() == cl) break;
                cl = obj.getClass();
            }
            if (enableReplace) {
                Object replacement = replaceObject(obj);
                if (replacement != obj && replacement != null) desc = ObjectStreamClass.lookup(replacement.getClass(), true);
                obj = replacement;
            }
            if (obj != original) {
                replacements.put(original, obj);
                if (writeSpecial(obj, unshared)) return;
            }

            if (obj instanceof String) {
                writeString((String) obj, unshared);
            } else if (obj.getClass().isArray()) {
                writeArray(obj, desc, unshared);
            } else if (obj instanceof Serializable) {
                writeOrdinaryObject(obj, desc, unshared);
            } else {
                throw new NotSerializableException(obj.getClass().getName());
            }
        } finally {
            depth--;
            setBlockMode(oldMode);
        }
    }

    /** Null, an object written before, a class and a class descriptor; answers whether the object was one. */
    private boolean writeSpecial(Object obj, boolean unshared) throws IOException {
        if (obj == null) {
            data.writeByte(TC_NULL);
        } else if (!unshared && writtenBefore(obj)) {
            return true;
        } else if (obj instanceof Class) {
            data.writeByte(TC_CLASS);
            writeClassDesc(ObjectStreamClass.lookup((Class) obj, true), false);
            assignHandle(obj, unshared);
        } else if (obj instanceof ObjectStreamClass) {
            writeClassDesc((ObjectStreamClass) obj, unshared);
        } else {
            return false;
        }
        return true;
    }

    private void writeFatalException(IOException e) throws IOException {
        forget();
        boolean oldMode = setBlockMode(false);
        try {
            data.writeByte(TC_EXCEPTION);
            writeObject0(e, false);
            forget();
        } finally {
            setBlockMode(oldMode);
        }
    }

    void writeTypeString(String signature) throws IOException {
        if (!writtenBefore(signature)) writeString(signature, false);
    }

    private void writeString(String s, boolean unshared) throws IOException {
        assignHandle(s, unshared);
        long length = utfLength(s);
        if (length <= 0xFFFF) {
            data.writeByte(TC_STRING);
            data.writeShort((int) length);
        } else {
            data.writeByte(TC_LONGSTRING);
            data.writeLong(length);
        }
        writeModifiedUtf8(s);
    }

    private static long utfLength(String s) {
        long length = 0;
        for (int i = 0; i < s.length(); i++) {
            char c = s.charAt(i);
            length += c >= 1 && c <= 0x7F ? 1 : c <= 0x7FF ? 2 : 3;
        }
        return length;
    }

    private void writeModifiedUtf8(String s) throws IOException {
        for (int i = 0; i < s.length(); i++) {
            char c = s.charAt(i);
            if (c >= 1 && c <= 0x7F) {
                data.write(c);
            } else if (c <= 0x7FF) {
                data.write(0xC0 | (c >> 6));
                data.write(0x80 | (c & 0x3F));
            } else {
                data.write(0xE0 | (c >> 12));
                data.write(0x80 | ((c >> 6) & 0x3F));
                data.write(0x80 | (c & 0x3F));
            }
        }
    }

    private void writeClassDesc(ObjectStreamClass desc, boolean unshared) throws IOException {
        if (desc == null) {
            data.writeByte(TC_NULL);
        } else if (!unshared && writtenBefore(desc)) {
            return;
        } else if (desc.isProxy()) {
            writeProxyDesc(desc, unshared);
        } else {
            writeNonProxyDesc(desc, unshared);
        }
    }

    private void writeProxyDesc(ObjectStreamClass desc, boolean unshared) throws IOException {
        data.writeByte(TC_PROXYCLASSDESC);
        assignHandle(desc, unshared);
        Class cl = desc.forClass();
        Class[] interfaces = cl.getInterfaces();
        data.writeInt(interfaces.length);
        for (int i = 0; i < interfaces.length; i++) data.writeUTF(interfaces[i].getName());
        setBlockMode(true);
        annotateProxyClass(cl);
        setBlockMode(false);
        data.writeByte(TC_ENDBLOCKDATA);
        writeClassDesc(desc.getSuperDesc(), false);
    }

    private void writeNonProxyDesc(ObjectStreamClass desc, boolean unshared) throws IOException {
        data.writeByte(TC_CLASSDESC);
        assignHandle(desc, unshared);
        if (protocol == PROTOCOL_VERSION_1) {
            desc.writeNonProxy(this, protocol);
        } else {
            writeClassDescriptor(desc);
        }
        setBlockMode(true);
        annotateClass(desc.forClass());
        setBlockMode(false);
        data.writeByte(TC_ENDBLOCKDATA);
        writeClassDesc(desc.getSuperDesc(), false);
    }

    private void writeArray(Object array, ObjectStreamClass desc, boolean unshared) throws IOException {
        data.writeByte(TC_ARRAY);
        writeClassDesc(desc, false);
        assignHandle(array, unshared);
        Class component = array.getClass().getComponentType();
        int length = Array.getLength(array);
        data.writeInt(length);
        if (component == Integer.TYPE) {
            int[] values = (int[]) array;
            for (int i = 0; i < length; i++) data.writeInt(values[i]);
        } else if (component == Byte.TYPE) {
            data.write((byte[]) array, 0, length);
        } else if (component == Long.TYPE) {
            long[] values = (long[]) array;
            for (int i = 0; i < length; i++) data.writeLong(values[i]);
        } else if (component == Float.TYPE) {
            float[] values = (float[]) array;
            for (int i = 0; i < length; i++) data.writeFloat(values[i]);
        } else if (component == Double.TYPE) {
            double[] values = (double[]) array;
            for (int i = 0; i < length; i++) data.writeDouble(values[i]);
        } else if (component == Short.TYPE) {
            short[] values = (short[]) array;
            for (int i = 0; i < length; i++) data.writeShort(values[i]);
        } else if (component == Character.TYPE) {
            char[] values = (char[]) array;
            for (int i = 0; i < length; i++) data.writeChar(values[i]);
        } else if (component == Boolean.TYPE) {
            boolean[] values = (boolean[]) array;
            for (int i = 0; i < length; i++) data.writeBoolean(values[i]);
        } else {
            Object[] values = (Object[]) array;
            for (int i = 0; i < length; i++) writeObject0(values[i], false);
        }
    }

    private void writeOrdinaryObject(Object obj, ObjectStreamClass desc, boolean unshared) throws IOException {
        data.writeByte(TC_OBJECT);
        writeClassDesc(desc, false);
        assignHandle(obj, unshared);
        if (desc.isExternalizable() && !desc.isProxy()) {
            writeExternalData((Externalizable) obj);
        } else {
            writeSerialData(obj, desc);
        }
    }

    private void writeExternalData(Externalizable obj) throws IOException {
        Object savedObject = currentObject;
        ObjectStreamClass savedDesc = currentDesc;
        PutFieldImpl savedPut = currentPut;
        currentObject = obj;
        currentDesc = null;
        currentPut = null;
        try {
            if (protocol == PROTOCOL_VERSION_1) {
                obj.writeExternal(this);
            } else {
                setBlockMode(true);
                obj.writeExternal(this);
                setBlockMode(false);
                data.writeByte(TC_ENDBLOCKDATA);
            }
        } finally {
            currentObject = savedObject;
            currentDesc = savedDesc;
            currentPut = savedPut;
        }
    }

    /** The data of each serializable class of the object, from the topmost down. */
    private void writeSerialData(Object obj, ObjectStreamClass desc) throws IOException {
        int count = 0;
        for (ObjectStreamClass d = desc; d != null; d = d.getSuperDesc()) count++;
        ObjectStreamClass[] layout = new ObjectStreamClass[count];
        for (ObjectStreamClass d = desc; d != null; d = d.getSuperDesc()) layout[--count] = d;
        for (int i = 0; i < layout.length; i++) {
            ObjectStreamClass slot = layout[i];
            if (!slot.hasWriteObjectMethod()) {
                writeFields(obj, slot);
                continue;
            }
            Object savedObject = currentObject;
            ObjectStreamClass savedDesc = currentDesc;
            PutFieldImpl savedPut = currentPut;
            currentObject = obj;
            currentDesc = slot;
            currentPut = null;
            try {
                setBlockMode(true);
                slot.invokeWriteObject(obj, this);
                setBlockMode(false);
                data.writeByte(TC_ENDBLOCKDATA);
            } finally {
                currentObject = savedObject;
                currentDesc = savedDesc;
                currentPut = savedPut;
            }
        }
    }

    /** Primitive values first, in the descriptor's order, then the objects. */
    private void writeFields(Object obj, ObjectStreamClass desc) throws IOException {
        ObjectStreamField[] fields = desc.fields();
        for (int i = 0; i < fields.length; i++) {
            if (fields[i].isPrimitive()) writePrimitive(fields[i].getTypeCode(), valueOf(fields[i], obj));
        }
        for (int i = 0; i < fields.length; i++) {
            if (!fields[i].isPrimitive()) writeObject0(valueOf(fields[i], obj), fields[i].isUnshared());
        }
    }

    /** A field of serialPersistentFields that no real field holds writes its type's default. */
    private static Object valueOf(ObjectStreamField field, Object obj) {
        Field real = field.field;
        return real == null ? null : ObjectStreamClass.getValue(real, obj);
    }

    private void writePrimitive(char code, Object value) throws IOException {
        switch (code) {
        case 'Z': data.writeBoolean(value != null && ((Boolean) value).booleanValue()); break;
        case 'B': data.writeByte(value == null ? 0 : ((Byte) value).byteValue()); break;
        case 'C': data.writeChar(value == null ? 0 : ((Character) value).charValue()); break;
        case 'S': data.writeShort(value == null ? 0 : ((Short) value).shortValue()); break;
        case 'I': data.writeInt(value == null ? 0 : ((Integer) value).intValue()); break;
        case 'J': data.writeLong(value == null ? 0 : ((Long) value).longValue()); break;
        case 'F': data.writeFloat(value == null ? 0 : ((Float) value).floatValue()); break;
        default: data.writeDouble(value == null ? 0 : ((Double) value).doubleValue()); break;
        }
    }

    private final class PutFieldImpl extends PutField {
        private final ObjectStreamClass desc;
        private final Object[] values;

        PutFieldImpl(ObjectStreamClass desc) {
            this.desc = desc;
            this.values = new Object[desc.fields().length];
        }

        private void set(String name, char code, Object value) {
            ObjectStreamField[] fields = desc.fields();
            for (int i = 0; i < fields.length; i++) {
                if (!fields[i].getName().equals(name)) continue;
                boolean fits = code == 'L' ? !fields[i].isPrimitive() : fields[i].getTypeCode() == code;
                if (!fits) break;
                values[i] = value;
                return;
            }
            throw new IllegalArgumentException("no such field " + name + " with type " + (code == 'L' ? "Object" : String.valueOf(code)));
        }

        public void put(String name, boolean value) { set(name, 'Z', value ? Boolean.TRUE : Boolean.FALSE); }
        public void put(String name, byte value) { set(name, 'B', new Byte(value)); }
        public void put(String name, char value) { set(name, 'C', new Character(value)); }
        public void put(String name, short value) { set(name, 'S', new Short(value)); }
        public void put(String name, int value) { set(name, 'I', new Integer(value)); }
        public void put(String name, long value) { set(name, 'J', new Long(value)); }
        public void put(String name, float value) { set(name, 'F', new Float(value)); }
        public void put(String name, double value) { set(name, 'D', new Double(value)); }
        public void put(String name, Object value) { set(name, 'L', value); }

        void writeValues() throws IOException {
            ObjectStreamField[] fields = desc.fields();
            for (int i = 0; i < fields.length; i++) {
                if (fields[i].isPrimitive()) writePrimitive(fields[i].getTypeCode(), values[i]);
            }
            for (int i = 0; i < fields.length; i++) {
                if (!fields[i].isPrimitive()) writeObject0(values[i], fields[i].isUnshared());
            }
        }

        public void write(ObjectOutput out) throws IOException {
            if (out != ObjectOutputStream.this) throw new IllegalArgumentException("wrong stream");
            writeValues();
        }
    }
}
