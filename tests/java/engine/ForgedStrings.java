// options:
// options: -Xcheck:jni
// The forgery a hundred million characters long is copied whole, into an array of 200 MB, so the heap may not be
// held below that.
// stress: without -Xmx160m
import java.lang.reflect.Field;

/**
 * Reflection gives strings ranges that leave their arrays, or no array at all. Whatever reads their characters, in Java,
 * in the class library's natives, in the machine or through JNI, must throw or answer something, and never read past
 * the array.
 */
public class ForgedStrings {
    static native String describe(String forged);

    static final Field VALUE = field("value"), OFFSET = field("offset"), COUNT = field("count");
    static final String LONG = new String(new char[300]), MILLION = new String(new char[1000000]);

    static Field field(String name) {
        try {
            Field field = String.class.getDeclaredField(name);
            field.setAccessible(true);
            return field;
        } catch (NoSuchFieldException e) {
            throw new Error(e.toString());
        }
    }

    static String forged(char[] value, int offset, int count) throws IllegalAccessException {
        String string = new String("abcdef");
        VALUE.set(string, value);
        OFFSET.setInt(string, offset);
        COUNT.setInt(string, count);
        return string;
    }

    static Object use(String s, int operation) throws Exception {
        switch (operation) {
            case 0: return "" + s.hashCode();
            case 1: return "" + s.indexOf('z');
            case 2: return "" + s.indexOf("zzzzzzzzzzzzzzzzzzzzzzzz");
            case 3: return s.getBytes();
            case 4: return s.getBytes("UTF-8");
            case 5: return s.intern();
            case 6: return Class.forName(s);
            case 7: return System.getProperty(s);
            case 8: return "" + s.equals(new String(s.toCharArray()));
            case 9: return "" + s.compareTo("abcdefghijklmnopqrstuvwxyz");
            case 10: return new StringBuffer(s).append(s).toString();
            case 11: return System.mapLibraryName(s);
            case 12: return "" + s.equalsIgnoreCase("abcdefghijklmnopqrstuvwxyz");
            // The forgery second, after a sound string that is long enough to be read in place.
            case 13: return "" + LONG.indexOf(s);
            case 14: return "" + MILLION.equals(s);
            default: return null;
        }
    }

    public static void main(String[] args) throws Exception {
        System.loadLibrary("ForgedStrings");
        char[] six = "abcdef".toCharArray();
        String[] names = {"a million", "a hundred million", "beyond by offset", "before the array", "negative",
                          "without an array"};
        String[] forgeries = {forged(six, 0, 1000000), forged(six, 0, 100000000), forged(six, 2000000000, 3),
                              forged(six, -2, 3), forged(six, 0, -5), forged(null, 0, 3)};
        for (int i = 0; i < forgeries.length; i++) {
            int survived = 0;
            for (int operation = 0; operation < 15; operation++) {
                try {
                    use(forgeries[i], operation);
                    survived++;
                } catch (RuntimeException refused) {
                    survived++;
                } catch (ClassNotFoundException refused) {
                    survived++;
                }
            }
            System.out.println(names[i] + ": " + survived + ", " + describe(forgeries[i]));
        }
        // expect: a million: 15, length 0, text "", region refused
        // expect: a hundred million: 15, length 0, text "", region refused
        // expect: beyond by offset: 15, length 0, text "", region refused
        // expect: before the array: 15, length 0, text "", region refused
        // expect: negative: 15, length 0, text "", region refused
        // expect: without an array: 15, length 0, text "", region refused
        System.out.println(describe(forged(six, 2, 3))); // expect: length 3, text "cde", region c
    }
}
