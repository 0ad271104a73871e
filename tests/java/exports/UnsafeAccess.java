import java.lang.reflect.Field;
import sun.misc.Unsafe;

// options:
// options: -Xcheck:jni
public class UnsafeAccess {
    static Unsafe unsafe;

    byte small;
    char letter;
    long large;
    Object reference;
    // Read as an object header, these words would describe an array.
    static int first = -1, second = -1;
    static short shared;

    static class Late {
        static { System.out.println("initialised"); }

        int constructed = 1;
    }

    public static class Defined {}

    static Field field(String name) throws Exception { return UnsafeAccess.class.getDeclaredField(name); }


    static long offset(String name) throws Exception { return unsafe.objectFieldOffset(field(name)); }

    void fields() throws Exception {
        unsafe.putByte(this, offset("small"), (byte) -1);
        unsafe.putChar(this, offset("letter"), '\uffff');
        unsafe.putLong(this, offset("large"), -1L << 33);
        unsafe.putObject(this, offset("reference"), "text");
        System.out.println(small + " " + (int) letter + " " + large + " " + reference);
        // expect: -1 65535 -8589934592 text
        System.out.println(unsafe.getByte(this, offset("small")) + " " + unsafe.getObject(this, offset("reference")));
        // expect: -1 text

        Field field = field("shared");
        unsafe.putShort(unsafe.staticFieldBase(field), unsafe.staticFieldOffset(field), (short) -2);
        System.out.println(shared); // expect: -2

        byte[] bytes = {1, 2, 3};
        unsafe.putByte(bytes, unsafe.arrayBaseOffset(byte[].class) + 1L, (byte) -1);
        System.out.println(bytes[0] + " " + bytes[1] + " " + bytes[2]); // expect: 1 -1 3
        System.out.println(unsafe.arrayIndexScale(int[][].class) + " " + unsafe.arrayIndexScale(long[].class));
        // expect: 4 8
        try {
            unsafe.getInt(null, 8L);
        } catch (NullPointerException e) {
            System.out.println(e.getMessage()); // expect: JVMCI043:unsafe get/set
        }
    }

    static void memory() {
        long block = unsafe.allocateMemory(16);
        unsafe.setMemory(block, 16, (byte) 0x80);
        unsafe.putDouble(block + 1, 1.5);
        block = unsafe.reallocateMemory(block, 1 << 20);
        unsafe.copyMemory(block + 1, block + 2, 8);
        System.out.println(unsafe.getDouble(block + 2) + " " + Long.toHexString(unsafe.getAddress(block + 12)));
        // expect: 1.5 80808080
        try {
            unsafe.reallocateMemory(block, (1L << 32) + 8);
        } catch (OutOfMemoryError e) {
            System.out.println(e.getMessage()); // expect: JVMCI048: reallocateMemory failed
        }
        try {
            unsafe.allocateMemory(1L << 32);
        } catch (OutOfMemoryError e) {
            System.out.println(e.getMessage()); // expect: JVMCI046: allocateMemory failed
        }
        System.out.println(unsafe.reallocateMemory(block, 0) + " " + unsafe.allocateMemory(0)); // expect: 0 0
        try {
            unsafe.allocateMemory(-1);
        } catch (IllegalArgumentException e) {
            System.out.println(e.getMessage()); // expect: JVMCI045: Illegal size passed to allocateMemory
        }
    }

    static void classes() throws Exception {
        Class late = Class.forName("UnsafeAccess$Late", false, UnsafeAccess.class.getClassLoader());
        unsafe.ensureClassInitialized(late); // expect: initialised
        System.out.println(((Late) unsafe.allocateInstance(late)).constructed); // expect: 0

        byte[] bytes = new byte[4096];
        int length = ClassLoader.getSystemResourceAsStream("UnsafeAccess$Defined.class").read(bytes, 1, 4000);
        Class own = unsafe.defineClass("UnsafeAccess$Defined", bytes, 1, length);
        Class other = unsafe.defineClass(null, bytes, 1, length, new ClassLoader() {}, null);
        System.out.println((own == Defined.class) + " " + (other == own) + " " + other.getName());
        // expect: true false UnsafeAccess$Defined
        try {
            unsafe.defineClass(null, bytes, 4000, length);
        } catch (ArrayIndexOutOfBoundsException e) {
            System.out.println("out of range"); // expect: out of range
        }
    }

    public static void main(String[] args) throws Exception {
        Field only = Unsafe.class.getDeclaredField("theUnsafe");
        only.setAccessible(true);
        unsafe = (Unsafe) only.get(null);
        new UnsafeAccess().fields();
        memory();
        classes();
        refusals();
    }

    interface Refused { void run() throws Exception; }

    static void refuse(Refused action) throws Exception {
        try {
            action.run();
            System.out.println("accepted");
        } catch (RuntimeException e) {
            System.out.println(e.getClass().getName() + ": " + e.getMessage());
        } catch (java.io.InvalidClassException e) {
            System.out.println(e.getClass().getName() + ": " + e.getMessage());
        }
    }

    // Each family refuses a null object, field or class, and a negative size, with its own message.
    static void refusals() throws Exception {
        refuse(new Refused() { public void run() { unsafe.getObject(null, 8L); } });
        // expect: java.lang.NullPointerException: JVMCI041: unsafe get/set
        refuse(new Refused() { public void run() { unsafe.putObject(null, 8L, "x"); } });
        // expect: java.lang.NullPointerException: JVMCI042: unsafe get/set
        refuse(new Refused() { public void run() { unsafe.putBoolean(null, 8L, true); } });
        // expect: java.lang.NullPointerException: JVMCI044: unsafe get/set
        refuse(new Refused() { public void run() { unsafe.getLong(null, 8L); } });
        // expect: java.lang.NullPointerException: JVMCI064:unsafe getLong
        refuse(new Refused() { public void run() { unsafe.putLong(null, 8L, 1); } });
        // expect: java.lang.NullPointerException: JVMCI065: unsafe putLong
        refuse(new Refused() { public void run() { unsafe.getDouble(null, 8L); } });
        // expect: java.lang.NullPointerException: JVMCI066:unsafe getDouble
        refuse(new Refused() { public void run() { unsafe.putDouble(null, 8L, 1); } });
        // expect: java.lang.NullPointerException: JVMCI067: unsafe putDouble
        refuse(new Refused() { public void run() { unsafe.reallocateMemory(0, -1); } });
        // expect: java.lang.IllegalArgumentException: JVMCI047: Illegal size passed to reallocateMemory
        refuse(new Refused() { public void run() { unsafe.copyMemory(0, 0, Long.MIN_VALUE); } });
        // expect: java.lang.IllegalArgumentException: JVMCI049: Illegal size passed to copyMemory
        refuse(new Refused() { public void run() { unsafe.setMemory(0, -1, (byte) 0); } });
        // expect: java.lang.IllegalArgumentException: JVMCI050: Illegal size passed to setMemory
        refuse(new Refused() { public void run() { unsafe.objectFieldOffset(null); } });
        // expect: java.lang.NullPointerException: JVMCI091: Null field passed to objectFieldOffset
        refuse(new Refused() { public void run() { unsafe.staticFieldOffset(null); } });
        // expect: java.lang.NullPointerException: JVMCI051: Null field passed to staticFieldOffset
        refuse(new Refused() { public void run() { unsafe.staticFieldBase(null); } });
        // expect: java.lang.NullPointerException: JVMCI058: Unsafe_StaticFieldBase
        refuse(new Refused() { public void run() { unsafe.ensureClassInitialized(null); } });
        // expect: java.lang.NullPointerException: JVMCI059: Unsafe_EnsureClassInitialized
        refuse(new Refused() { public void run() { unsafe.arrayBaseOffset(String.class); } });
        // expect: java.io.InvalidClassException: JVMCI060: Unsafe_ArrayBaseOffset
        refuse(new Refused() { public void run() { unsafe.arrayIndexScale(int.class); } });
        // expect: java.io.InvalidClassException: JVMCI061: Unsafe_ArrayIndexScale
        refuse(new Refused() { public void run() { unsafe.defineClass(null, null, 0, 0); } });
        // expect: java.lang.NullPointerException: JVMCI052: defineClass
        refuse(new Refused() { public void run() { unsafe.defineClass(null, new byte[8], 0, -1); } });
        // expect: java.lang.ArrayIndexOutOfBoundsException: JVMCI053: defineClass
    }
}
