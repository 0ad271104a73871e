import java.lang.reflect.InvocationTargetException;
import java.lang.reflect.Method;

public class ReflectiveCalls {
    static final Class[] TYPES = {boolean.class, byte.class, char.class, short.class, int.class, long.class,
                                  float.class, double.class, Number.class};

    public static boolean echo(boolean value) { return value; }
    public static byte echo(byte value) { return value; }
    public static char echo(char value) { return value; }
    public static short echo(short value) { return value; }
    public static int echo(int value) { return value; }
    public static long echo(long value) { return value; }
    public static float echo(float value) { return value; }
    public static double echo(double value) { return value; }
    public static Number echo(Number value) { return value; }

    public String mixed(long a, byte b, double c, Object d) {
        return a + " " + b + " " + c + " " + d;
    }

    public static void fail() {
        throw new InternalError("from the target");
    }

    static String outcome(Class type, Object argument) throws Exception {
        try {
            Object result = ReflectiveCalls.class.getMethod("echo", new Class[] {type}).invoke(null, new Object[] {argument});
            return result instanceof Character ? "#" + (int) ((Character) result).charValue() : "" + result;
        } catch (IllegalArgumentException e) {
            return "argument type mismatch".equals(e.getMessage()) ? "-" : "?";
        } catch (NullPointerException e) {
            return "NPE";
        }
    }

    static void passToEachType(Object argument) throws Exception {
        String line = "";
        for (int i = 0; i < TYPES.length; i++) line += " " + outcome(TYPES[i], argument);
        System.out.println(line.trim());
    }

    public static void main(String[] args) throws Exception {
        passToEachType(Boolean.TRUE); // expect: true - - - - - - - -
        passToEachType(new Byte((byte) -1)); // expect: - -1 - -1 -1 -1 -1.0 -1.0 -1
        passToEachType(new Character('\uffff')); // expect: - - #65535 - 65535 65535 65535.0 65535.0 -
        passToEachType(new Short((short) -2)); // expect: - - - -2 -2 -2 -2.0 -2.0 -2
        passToEachType(new Integer(-16777217)); // expect: - - - - -16777217 -16777217 -1.6777216E7 -1.6777217E7 -16777217
        passToEachType(new Long(5000000001L)); // expect: - - - - - 5000000001 5.0E9 5.000000001E9 5000000001
        passToEachType(new Float(1.5f)); // expect: - - - - - - 1.5 1.5 1.5
        passToEachType(new Double(0.1)); // expect: - - - - - - - 0.1 0.1
        passToEachType("text"); // expect: ? ? ? ? ? ? ? ? -
        passToEachType(null); // expect: NPE NPE NPE NPE NPE NPE NPE NPE null

        Method mixed = ReflectiveCalls.class.getMethod("mixed", new Class[] {long.class, byte.class, double.class, Object.class});
        Object[] arguments = {new Long(1L << 33), new Byte((byte) 7), new Integer(3), "last"};
        System.out.println(mixed.invoke(new ReflectiveCalls(), arguments)); // expect: 8589934592 7 3.0 last

        try {
            ReflectiveCalls.class.getMethod("fail", null).invoke(null, null);
        } catch (InvocationTargetException e) {
            System.out.println(e.getTargetException()); // expect: java.lang.InternalError: from the target
        }
    }
}
