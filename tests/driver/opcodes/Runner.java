import java.io.BufferedReader;
import java.io.InputStreamReader;
import java.lang.reflect.InvocationTargetException;
import java.lang.reflect.Method;
import java.util.Hashtable;
import java.util.StringTokenizer;

/**
 * Reads lines "method argument ...", calls that method of the class named on the command line, and prints a line for
 * the result. Numbers are written as their bits, and objects by the names in `fixture`.
 */
public class Runner {
    /** Each method under test leaves the words from beneath its operands here. */
    public static int beneath;

    static Object fixture(String name) {
        if (name.equals("null")) return null;
        if (name.equals("text")) return "text";
        if (name.equals("Base")) return new Base();
        if (name.equals("Derived")) return new Derived();
        if (name.equals("Later")) return new Later();
        if (name.equals("Error")) return new Error("thrown");
        if (name.equals("strings")) return new String[] {"a", "b"};
        if (name.equals("objects")) return new Object[2];
        if (name.equals("booleans")) return new boolean[] {false, true};
        if (name.equals("bytes")) return new byte[] {1, -128};
        if (name.equals("chars")) return new char[] {1, 0xFFFF};
        if (name.equals("shorts")) return new short[] {1, -32768};
        if (name.equals("ints")) return new int[] {1, -70000};
        if (name.equals("longs")) return new long[] {1, 0x100000002L};
        if (name.equals("floats")) return new float[] {1, -2.5f};
        if (name.equals("doubles")) return new double[] {1, 0.1};
        throw new IllegalArgumentException(name);
    }

    static Object parse(String text, Class type) {
        if (!type.isPrimitive()) return fixture(text);
        long bits = Long.parseLong(text);
        if (type == Integer.TYPE) return new Integer((int) bits);
        if (type == Float.TYPE) return new Float(Float.intBitsToFloat((int) bits));
        return type == Long.TYPE ? (Object) new Long(bits) : new Double(Double.longBitsToDouble(bits));
    }

    static String describe(Object value) {
        if (value instanceof Float) return String.valueOf(Float.floatToIntBits(((Float) value).floatValue()));
        if (value instanceof Double) return String.valueOf(Double.doubleToLongBits(((Double) value).doubleValue()));
        if (value == null || value instanceof Number || value instanceof String) return String.valueOf(value);
        Class type = value.getClass();
        if (!type.isArray()) return type.getName();
        StringBuffer text = new StringBuffer(type.getName()).append('{');
        for (int i = 0; i < java.lang.reflect.Array.getLength(value); i++) {
            Object element = java.lang.reflect.Array.get(value, i);
            if (element instanceof Character) element = new Integer(((Character) element).charValue());
            text.append(i == 0 ? "" : " ").append(element instanceof Boolean ? element : describe(element));
        }
        return text.append('}').toString();
    }

    static String call(Method method, StringTokenizer words) throws Exception {
        Class[] types = method.getParameterTypes();
        Object[] arguments = new Object[types.length];
        for (int i = 0; i < types.length; i++) arguments[i] = parse(words.nextToken(), types[i]);
        beneath = 0;
        try {
            String result = describe(method.invoke(null, arguments));
            return beneath == 0x5A7B ? result : result + " over a damaged stack";
        } catch (InvocationTargetException wrapper) {
            return wrapper.getTargetException().toString();
        }
    }

    public static void main(String[] args) throws Exception {
        Hashtable methods = new Hashtable();
        Method[] declared = Class.forName(args[0]).getDeclaredMethods();
        for (int i = 0; i < declared.length; i++) methods.put(declared[i].getName(), declared[i]);
        BufferedReader in = new BufferedReader(new InputStreamReader(System.in));
        StringBuffer out = new StringBuffer();
        for (String line; (line = in.readLine()) != null; ) {
            StringTokenizer words = new StringTokenizer(line);
            out.append(call((Method) methods.get(words.nextToken()), words)).append('\n');
        }
        System.out.print(out);
    }
}

interface Sized {
    int size(int scale);
}

class Top {
    int inherited(int x) { return -1; }
}

class Base extends Top implements Sized {
    static int staticInt;
    static long staticLong;
    static Object staticObject;
    int anInt = 3;
    long aLong = 0x400000005L;
    double aDouble = -2.5;
    Object anObject = "field";

    int inherited(int x) { return x + 1; }

    public int size(int scale) { return 10 * scale; }

    final int finalSize(int scale) { return 30 * scale; }

    public int hashCode() { return 77; }

    void passV(int x) { anInt = x; }

    int passI(int x) { return x; }

    long passJ(long x) { return x; }

    float passF(float x) { return x; }

    double passD(double x) { return x; }

    static long difference(long left, int right) { return left - right; }

    // Accessors of every width, of the object and of the class, and constants of every width.
    boolean aBoolean = true;
    byte aByte = -5;
    char aChar = 0xFFFE;
    short aShort = -300;
    float aFloat = 1.5f;
    static boolean sZ;
    static byte sB;
    static char sC;
    static short sS;
    static int sI;
    static float sF;
    static long sJ;
    static double sD;
    static Object sL;

    boolean getZ() { return aBoolean; }
    byte getB() { return aByte; }
    char getC() { return aChar; }
    short getS() { return aShort; }
    int getI() { return anInt; }
    float getF() { return aFloat; }
    long getJ() { return aLong; }
    double getD() { return aDouble; }
    Object getL() { return anObject; }
    void setZ(boolean value) { aBoolean = value; }
    void setB(byte value) { aByte = value; }
    void setC(char value) { aChar = value; }
    void setS(short value) { aShort = value; }
    void setI(int value) { anInt = value; }
    void setF(float value) { aFloat = value; }
    void setJ(long value) { aLong = value; }
    void setD(double value) { aDouble = value; }
    void setL(Object value) { anObject = value; }
    static boolean getStaticZ() { return sZ; }
    static byte getStaticB() { return sB; }
    static char getStaticC() { return sC; }
    static short getStaticS() { return sS; }
    static int getStaticI() { return sI; }
    static float getStaticF() { return sF; }
    static long getStaticJ() { return sJ; }
    static double getStaticD() { return sD; }
    static Object getStaticL() { return sL; }
    static void setStaticZ(boolean value) { sZ = value; }
    static void setStaticB(byte value) { sB = value; }
    static void setStaticC(char value) { sC = value; }
    static void setStaticS(short value) { sS = value; }
    static void setStaticI(int value) { sI = value; }
    static void setStaticF(float value) { sF = value; }
    static void setStaticJ(long value) { sJ = value; }
    static void setStaticD(double value) { sD = value; }
    static void setStaticL(Object value) { sL = value; }

    Object none() { return null; }
    boolean yes() { return true; }
    int five() { return 5; }
    byte byteConstant() { return -100; }
    short shortConstant() { return 30000; }
    char charConstant() { return '\uffff'; }
    int pooled() { return 0x12345678; }
    float one() { return 1f; }
    float tenth() { return 0.1f; }
    long unit() { return 1L; }
    long minusFive() { return -5L; }
    long wide() { return 0x123456789L; }
    double whole() { return 1.0; }
    double half() { return -0.5; }
    double fraction() { return 0.1; }
    String text() { return "text"; }
    static int staticPooled() { return -0x12345678; }
    static float staticTenth() { return 0.1f; }
    static long staticWide() { return -0x123456789L; }
    static double staticHalf() { return 0.5; }
    static String staticText() { return "static"; }
    static void idle(long ignored, Object unused) {}
    static long middle(int first, long second, int third) { return second; }
}

/** Made only when a case first asks for one, after calls of the methods that it overrides have been quickened. */
class Later extends Base {
    int getI() { return -anInt; }
    float getF() { return -aFloat; }
    long getJ() { return aLong + 1; }
    double getD() { return -aDouble; }
    Object getL() { return "later"; }
    void setI(int value) { anInt = value + 1; }
    void setJ(long value) { aLong = value + 1; }
    void setL(Object value) { anObject = "later"; }
    int five() { return 6; }
    double half() { return 0.25; }
    String text() { return "later"; }
}

class Derived extends Base implements Runnable, Cloneable {
    public int size(int scale) { return 20 * scale; }

    public void run() {}
}
