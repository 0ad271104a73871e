import java.lang.reflect.*;

// A resettable machine finds the caller of a reflective call in its own way, and must check access all the same.
// options:
// options: -Xresettable
public class ReflectiveAccess {
    private byte small;
    private char letter = '\uffff';
    private double wide;
    private static String text;
    private final int fixed = args().length;

    static Object[] args() { return new Object[0]; }

    private static long sum(short left, long right) { return left + right; }

    private ReflectiveAccess() {}

    private ReflectiveAccess(String failure) { throw new IllegalStateException(failure); }

    static Field field(String name) throws Exception { return ReflectiveAccess.class.getDeclaredField(name); }

    static void show(Throwable e) {
        Throwable cause = e instanceof InvocationTargetException ? e.getCause() : e;
        System.out.println((cause == e ? "" : "target threw ") + cause);
    }

    // Lists, for each type of element, the types that it can be read as.
    static void widening() {
        Object[] arrays = {new boolean[] {true}, new byte[] {-1}, new char[] {'\uffff'}, new short[] {-2},
                           new int[] {16777217}, new long[] {-5000000001L}, new float[] {0.5f}, new String[1]};
        for (int i = 0; i < arrays.length; i++) {
            Object a = arrays[i];
            String line = "";
            try { line += " Z" + Array.getBoolean(a, 0); } catch (IllegalArgumentException e) { }
            try { line += " B" + Array.getByte(a, 0); } catch (IllegalArgumentException e) { }
            try { line += " C" + (int) Array.getChar(a, 0); } catch (IllegalArgumentException e) { }
            try { line += " S" + Array.getShort(a, 0); } catch (IllegalArgumentException e) { }
            try { line += " I" + Array.getInt(a, 0); } catch (IllegalArgumentException e) { }
            try { line += " J" + Array.getLong(a, 0); } catch (IllegalArgumentException e) { }
            try { line += " F" + Array.getFloat(a, 0); } catch (IllegalArgumentException e) { }
            try { line += " D" + Array.getDouble(a, 0); } catch (IllegalArgumentException e) { }
            System.out.println(i + line);
        }
        // expect: 0 Ztrue
        // expect: 1 B-1 S-1 I-1 J-1 F-1.0 D-1.0
        // expect: 2 C65535 I65535 J65535 F65535.0 D65535.0
        // expect: 3 S-2 I-2 J-2 F-2.0 D-2.0
        // expect: 4 I16777217 J16777217 F1.6777216E7 D1.6777217E7
        // expect: 5 J-5000000001 F-5.0E9 D-5.000000001E9
        // expect: 6 F0.5 D0.5
        // expect: 7
    }

    static void arrays() {
        short[] shorts = {1, 2, 3};
        Array.set(shorts, 1, new Byte((byte) -1));
        System.out.println(shorts[0] + " " + Array.get(shorts, 1) + " " + shorts[2]); // expect: 1 -1 3
        try { Array.setInt(shorts, 0, 5); } catch (Exception e) { show(e); }
        // expect: java.lang.IllegalArgumentException: array element type mismatch
        try { Array.set(new String[1], 0, shorts); } catch (Exception e) { show(e); }
        // expect: java.lang.IllegalArgumentException: array element type mismatch
        try { Array.get(shorts, 3); } catch (Exception e) { show(e); }
        // expect: java.lang.ArrayIndexOutOfBoundsException
        try { Array.getLength("text"); } catch (Exception e) { show(e); }
        // expect: java.lang.IllegalArgumentException: argument is not an array
        try { Array.newInstance(Void.TYPE, -1); } catch (Exception e) { show(e); }
        // expect: java.lang.NegativeArraySizeException
        try { Array.newInstance(Void.TYPE, 1); } catch (Exception e) { show(e); }
        // expect: java.lang.IllegalArgumentException: Void
        Class deepest = Integer.TYPE;
        try { for (;;) deepest = Array.newInstance(deepest, 0).getClass(); } catch (Exception e) { show(e); }
        // expect: java.lang.IllegalArgumentException: too many dimensions
        System.out.println(deepest.getName().length()); // expect: 256
    }

    void fields() throws Exception {
        field("small").setByte(this, (byte) -1);
        field("wide").set(this, new Character('a'));
        field("text").set(null, "static");
        System.out.println(small + " " + wide + " " + text); // expect: -1 97.0 static
        System.out.println(field("letter").getInt(this) + " " + field("small").get(this)); // expect: 65535 -1
        try { field("small").setShort(this, (short) 1); } catch (Exception e) { show(e); }
        // expect: java.lang.IllegalArgumentException: field type mismatch
        try { field("text").set(null, this); } catch (Exception e) { show(e); }
        // expect: java.lang.IllegalArgumentException: field type mismatch

        Field fixedField = field("fixed");
        try { fixedField.setInt(this, 1); } catch (Exception e) { show(e); }
        // expect: java.lang.IllegalAccessException: field is final
        fixedField.setAccessible(true);
        fixedField.setInt(this, 1);
        System.out.println(fixed); // expect: 1
    }

    static void calls(Method sum, Constructor failing) throws Exception {
        System.out.println(sum.invoke(null, new Object[] {new Byte((byte) -1), new Integer(3)})); // expect: 2
        try { sum.invoke(null, new Object[] {"one"}); } catch (Exception e) { show(e); }
        // expect: java.lang.IllegalArgumentException: wrong number of arguments
        try { failing.newInstance(new Object[] {"no"}); } catch (Exception e) { show(e); }
        // expect: target threw java.lang.IllegalStateException: no
    }

    public static void main(String[] args) throws Exception {
        widening();
        arrays();
        ReflectiveAccess own = (ReflectiveAccess) ReflectiveAccess.class.newInstance();
        own.fields();
        Method sum = ReflectiveAccess.class.getDeclaredMethod("sum", new Class[] {Short.TYPE, Long.TYPE});
        Constructor failing = ReflectiveAccess.class.getDeclaredConstructor(new Class[] {String.class});
        calls(sum, failing);
        System.out.println(Outsider.refusals(own, field("small"), sum, failing)); // expect: 7
    }
}

class Outsider {
    static int refusals(Object object, Field field, Method method, Constructor constructor) throws Exception {
        int count = 0;
        try { field.get(object); } catch (IllegalAccessException e) { count++; }
        try { field.getByte(object); } catch (IllegalAccessException e) { count++; }
        try { field.set(object, null); } catch (IllegalAccessException e) { count++; }
        try { field.setByte(object, (byte) 0); } catch (IllegalAccessException e) { count++; }
        try { method.invoke(null, new Object[2]); } catch (IllegalAccessException e) { count++; }
        try { constructor.newInstance(new Object[1]); } catch (IllegalAccessException e) { count++; }
        try { object.getClass().newInstance(); } catch (IllegalAccessException e) { count++; }
        return count;
    }
}
