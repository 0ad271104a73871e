import java.lang.reflect.Field;

/** Reflection sets a final field of an object once access checks are suppressed, but never a final field of a class. */
public class FinalFieldWrites {
    static final String CONSTANT = "fixed";
    static final Object SHARED = new Object();
    final int count = 1;

    static void write(String name, Object receiver, Object value, boolean suppress) {
        try {
            Field field = FinalFieldWrites.class.getDeclaredField(name);
            field.setAccessible(suppress);
            field.set(receiver, value);
            System.out.println(name + " set to " + field.get(receiver));
        } catch (Exception e) {
            System.out.println(name + ": " + e.getClass().getName());
        }
    }

    public static void main(String[] arguments) {
        FinalFieldWrites object = new FinalFieldWrites();
        write("count", object, new Integer(2), false); // expect: count: java.lang.IllegalAccessException
        write("count", object, new Integer(3), true); // expect: count set to 3
        write("SHARED", null, "other", false); // expect: SHARED: java.lang.IllegalAccessException
        write("SHARED", null, "other", true); // expect: SHARED: java.lang.IllegalAccessException
        write("CONSTANT", null, "changed", true); // expect: CONSTANT: java.lang.IllegalAccessException
        System.out.println(CONSTANT + " " + (SHARED instanceof String)); // expect: fixed false
    }
}
