package java.lang.reflect;

import java.io.ByteArrayOutputStream;
import java.io.DataOutputStream;
import java.io.IOException;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

/**
 * Writes the class file of a proxy class. Its method number n does this:
 *
 * <pre>
 * try {
 *     return (Result) h.invoke(this, methods[n], new Object[] {arguments});
 * } catch (Error, RuntimeException or a declared exception) {
 *     throw it;
 * } catch (Throwable other) {
 *     throw new UndeclaredThrowableException(other);
 * }
 * </pre>
 */
final class ProxyWriter {
    /** The static field that must be given the {@link #methodTable} before the class is used. */
    static final String METHOD_TABLE = "methods";

    private static final int MAGIC = 0xCAFEBABE;
    private static final int VERSION = 48;
    private static final int SUPER_FLAG = 0x20;
    private static final int MAX_STACK = 10;

    // The tags of the constant pool.
    private static final int UTF8 = 1, CLASS = 7, FIELD = 9, METHOD = 10, INTERFACE_METHOD = 11, NAME_AND_TYPE = 12;

    // Opcodes. Those for int are followed by the ones for long, float, double and references.
    private static final int ACONST_NULL = 0x01, SIPUSH = 0x11, ILOAD = 0x15, ALOAD_0 = 0x2A, ALOAD_1 = 0x2B;
    private static final int AALOAD = 0x32, AASTORE = 0x53, DUP = 0x59, DUP_X1 = 0x5A, SWAP = 0x5F;
    private static final int IRETURN = 0xAC, RETURN = 0xB1, GETSTATIC = 0xB2, GETFIELD = 0xB4, INVOKEVIRTUAL = 0xB6;
    private static final int INVOKESPECIAL = 0xB7, INVOKEINTERFACE = 0xB9, NEW = 0xBB, ANEWARRAY = 0xBD;
    private static final int ATHROW = 0xBF, CHECKCAST = 0xC0;

    // These three are in the same order.
    private static final List PRIMITIVES = Arrays.asList(new Class[] {
        int.class, long.class, float.class, double.class, boolean.class, byte.class, char.class, short.class});
    private static final Class[] WRAPPERS = {
        Integer.class, Long.class, Float.class, Double.class, Boolean.class, Byte.class, Character.class, Short.class};
    private static final String LETTERS = "IJFDZBCS";
    private static final int REFERENCE_OPCODE_OFFSET = 4;

    private static final String PROXY = "java/lang/reflect/Proxy";
    private static final String HANDLER = "java/lang/reflect/InvocationHandler";
    private static final String METHOD_TABLE_TYPE = "[Ljava/lang/reflect/Method;";

    /** Bytes in the making. */
    private static final class Section extends DataOutputStream {
        Section() { super(new ByteArrayOutputStream()); }

        byte[] bytes() { return ((ByteArrayOutputStream) out).toByteArray(); }

        void shorts(int first, int second) throws IOException {
            writeShort(first);
            writeShort(second);
        }

        void instruction(int opcode, int operand) throws IOException {
            write(opcode);
            writeShort(operand);
        }
    }

    private final String className;
    private final Class[] interfaces;
    private final List methods = new ArrayList();
    /** For each method, the exceptions that all interfaces with that method allow. */
    private final List allowedExceptions = new ArrayList();
    private final Map methodNumbers = new HashMap();
    private final Section pool = new Section();
    private final Map poolIndexes = new HashMap();

    ProxyWriter(String name, Class[] interfaces) {
        className = name.replace('.', '/');
        this.interfaces = interfaces;
        Method[] inherited = Object.class.getMethods();
        for (int i = 0; i < inherited.length; i++) {
            if (!Modifier.isFinal(inherited[i].getModifiers())) add(inherited[i]);
        }
        for (int i = 0; i < interfaces.length; i++) {
            Method[] declared = interfaces[i].getMethods();
            for (int j = 0; j < declared.length; j++) add(declared[j]);
        }
    }

    private void add(Method method) {
        String signature = method.getName() + parameterDescriptor(method);
        List thrown = Arrays.asList(method.getExceptionTypes());
        Integer number = (Integer) methodNumbers.get(signature);
        if (number == null) {
            methodNumbers.put(signature, new Integer(methods.size()));
            methods.add(method);
            allowedExceptions.add(thrown);
        } else if (((Method) methods.get(number.intValue())).getReturnType() != method.getReturnType()) {
            throw new IllegalArgumentException("methods with the same signature but different results: " + signature);
        } else {
            List earlier = (List) allowedExceptions.get(number.intValue());
            List common = coveredBy(earlier, thrown);
            common.addAll(coveredBy(thrown, earlier));
            allowedExceptions.set(number.intValue(), common);
        }
    }

    /** Those of the types that have a supertype among the bounds. */
    private static List coveredBy(List types, List bounds) {
        List covered = new ArrayList();
        for (int i = 0; i < types.size(); i++) {
            for (int j = 0; j < bounds.size(); j++) {
                if (((Class) bounds.get(j)).isAssignableFrom((Class) types.get(i))) covered.add(types.get(i));
            }
        }
        return covered;
    }

    Method[] methodTable() { return (Method[]) methods.toArray(new Method[methods.size()]); }

    byte[] toClassFile() {
        try {
            byte[] body = writeBody();
            Section file = new Section();
            file.writeInt(MAGIC);
            file.shorts(0, VERSION);
            file.writeShort(poolIndexes.size() + 1);
            file.write(pool.bytes());
            file.write(body);
            return file.bytes();
        } catch (IOException nameTooLong) {
            throw new IllegalArgumentException(nameTooLong.toString());
        }
    }

    private byte[] writeBody() throws IOException {
        Section body = new Section();
        body.writeShort(Modifier.PUBLIC | Modifier.FINAL | SUPER_FLAG);
        body.shorts(classConstant(className), classConstant(PROXY));
        body.writeShort(interfaces.length);
        for (int i = 0; i < interfaces.length; i++) body.writeShort(classConstant(internalName(interfaces[i])));

        body.writeShort(1);
        writeMemberHead(body, Modifier.PRIVATE | Modifier.STATIC, METHOD_TABLE, METHOD_TABLE_TYPE, 0);

        body.writeShort(methods.size() + 1);
        writeConstructor(body);
        for (int i = 0; i < methods.size(); i++) writeForwarder(body, i);
        body.writeShort(0);
        return body.bytes();
    }

    private void writeMemberHead(Section body, int flags, String name, String type, int attributes) throws IOException {
        body.shorts(flags, text(name));
        body.shorts(text(type), attributes);
    }

    /** An entry of {@code handlers} is four shorts. */
    private void writeCode(Section body, int localCount, Section code, Section handlers) throws IOException {
        Section attribute = new Section();
        attribute.shorts(MAX_STACK, localCount);
        attribute.writeInt(code.size());
        attribute.write(code.bytes());
        attribute.writeShort(handlers.size() / 8);
        attribute.write(handlers.bytes());
        attribute.writeShort(0);
        body.writeShort(text("Code"));
        body.writeInt(attribute.size());
        body.write(attribute.bytes());
    }

    private void writeConstructor(Section body) throws IOException {
        String type = "(L" + HANDLER + ";)V";
        Section code = new Section();
        code.write(ALOAD_0);
        code.write(ALOAD_1);
        code.instruction(INVOKESPECIAL, member(METHOD, PROXY, "<init>", type));
        code.write(RETURN);
        writeMemberHead(body, Modifier.PUBLIC, "<init>", type, 1);
        writeCode(body, 2, code, new Section());
    }

    private void writeForwarder(Section body, int number) throws IOException {
        Method method = (Method) methods.get(number);
        Section code = new Section();
        code.write(ALOAD_0);
        code.instruction(GETFIELD, member(FIELD, PROXY, "h", "L" + HANDLER + ";"));
        code.write(ALOAD_0);
        code.instruction(GETSTATIC, member(FIELD, className, METHOD_TABLE, METHOD_TABLE_TYPE));
        code.instruction(SIPUSH, number);
        code.write(AALOAD);
        int localCount = pushArguments(code, method.getParameterTypes());
        String invokeType = "(Ljava/lang/Object;Ljava/lang/reflect/Method;[Ljava/lang/Object;)Ljava/lang/Object;";
        code.instruction(INVOKEINTERFACE, member(INTERFACE_METHOD, HANDLER, "invoke", invokeType));
        code.write(new byte[] {4, 0}); // the words of the arguments
        returnResult(code, method.getReturnType());
        Section handlers = writeHandlers(code, (List) allowedExceptions.get(number));

        String type = parameterDescriptor(method) + descriptor(method.getReturnType());
        writeMemberHead(body, Modifier.PUBLIC | Modifier.FINAL, method.getName(), type, 1);
        writeCode(body, localCount, code, handlers);
    }

    /** Pushes the array of arguments, or null for none, and answers the number of local variables. */
    private int pushArguments(Section code, Class[] types) throws IOException {
        if (types.length == 0) {
            code.write(ACONST_NULL);
            return 1;
        }
        code.instruction(SIPUSH, types.length);
        code.instruction(ANEWARRAY, classConstant("java/lang/Object"));
        int local = 1;
        for (int i = 0; i < types.length; i++) {
            code.write(DUP);
            code.instruction(SIPUSH, i);
            pushAsObject(code, types[i], local);
            code.write(AASTORE);
            local += types[i] == long.class || types[i] == double.class ? 2 : 1;
        }
        return local;
    }

    private void pushAsObject(Section code, Class type, int local) throws IOException {
        if (type.isPrimitive()) {
            code.instruction(NEW, classConstant(wrapperOf(type)));
            code.write(DUP);
        }
        code.write(ILOAD + opcodeOffset(type));
        code.write(local);
        if (type.isPrimitive()) {
            code.instruction(INVOKESPECIAL, member(METHOD, wrapperOf(type), "<init>", "(" + descriptor(type) + ")V"));
        }
    }

    private void returnResult(Section code, Class type) throws IOException {
        if (type == void.class) {
            code.write(RETURN);
            return;
        }
        code.instruction(CHECKCAST, classConstant(type.isPrimitive() ? wrapperOf(type) : internalName(type)));
        if (type.isPrimitive()) {
            String getter = type.getName() + "Value";
            code.instruction(INVOKEVIRTUAL, member(METHOD, wrapperOf(type), getter, "()" + descriptor(type)));
        }
        code.write(IRETURN + opcodeOffset(type));
    }

    /** Appends the two handlers to the code, and answers the table that leads to them. */
    private Section writeHandlers(Section code, List declared) throws IOException {
        int end = code.size();
        Section table = new Section();
        List passed = new ArrayList(declared);
        passed.add(Error.class);
        passed.add(RuntimeException.class);
        for (int i = 0; i < passed.size(); i++) {
            table.shorts(0, end);
            table.shorts(code.size(), classConstant(internalName((Class) passed.get(i))));
        }
        code.write(ATHROW);

        table.shorts(0, end);
        table.shorts(code.size(), classConstant("java/lang/Throwable"));
        String wrapper = "java/lang/reflect/UndeclaredThrowableException";
        code.instruction(NEW, classConstant(wrapper));
        code.write(DUP_X1);
        code.write(SWAP);
        code.instruction(INVOKESPECIAL, member(METHOD, wrapper, "<init>", "(Ljava/lang/Throwable;)V"));
        code.write(ATHROW);
        return table;
    }

    // Types

    private static String internalName(Class type) { return type.getName().replace('.', '/'); }

    private static String wrapperOf(Class primitive) { return internalName(WRAPPERS[PRIMITIVES.indexOf(primitive)]); }

    private static int opcodeOffset(Class type) {
        int index = PRIMITIVES.indexOf(type);
        return index < 0 ? REFERENCE_OPCODE_OFFSET : index < REFERENCE_OPCODE_OFFSET ? index : 0;
    }

    private static String descriptor(Class type) {
        if (type == void.class) return "V";
        if (type.isPrimitive()) return String.valueOf(LETTERS.charAt(PRIMITIVES.indexOf(type)));
        return type.isArray() ? internalName(type) : 'L' + internalName(type) + ';';
    }

    private static String parameterDescriptor(Method method) {
        Class[] types = method.getParameterTypes();
        StringBuffer text = new StringBuffer("(");
        for (int i = 0; i < types.length; i++) text.append(descriptor(types[i]));
        return text.append(')').toString();
    }

    // The constant pool. Each of these answers the index of an entry, which it adds if need be.

    private int text(String text) throws IOException {
        Section entry = new Section();
        entry.write(UTF8);
        entry.writeUTF(text);
        return intern(entry);
    }

    private int classConstant(String name) throws IOException {
        Section entry = new Section();
        entry.instruction(CLASS, text(name));
        return intern(entry);
    }

    private int member(int tag, String owner, String name, String type) throws IOException {
        return pair(tag, classConstant(owner), pair(NAME_AND_TYPE, text(name), text(type)));
    }

    private int pair(int tag, int first, int second) throws IOException {
        Section entry = new Section();
        entry.write(tag);
        entry.shorts(first, second);
        return intern(entry);
    }

    private int intern(Section entry) throws IOException {
        String key = new String(entry.bytes(), "ISO-8859-1");
        if (!poolIndexes.containsKey(key)) {
            pool.write(entry.bytes());
            poolIndexes.put(key, new Integer(poolIndexes.size() + 1));
        }
        return ((Integer) poolIndexes.get(key)).intValue();
    }
}
