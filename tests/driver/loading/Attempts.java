import java.io.File;
import java.lang.reflect.InvocationTargetException;
import java.net.URL;
import java.net.URLClassLoader;

/**
 * Runs the static method "test" of each named class twice and prints the outcome, once if both agree. A name that
 * ends in a slash is a directory, whose classes the following names take from an untrusted loader.
 */
public class Attempts {
    static String attempt(String name, ClassLoader loader) {
        Throwable thrown;
        try {
            return String.valueOf(Class.forName(name, true, loader).getMethod("test", null).invoke(null, null));
        } catch (InvocationTargetException e) {
            thrown = e.getTargetException();
        } catch (Throwable e) {
            thrown = e;
        }
        return thrown.toString().substring("java.lang.".length());
    }

    public static void main(String[] names) throws Exception {
        ClassLoader loader = Attempts.class.getClassLoader();
        for (int i = 0; i < names.length; i++) {
            if (names[i].endsWith("/")) {
                loader = new URLClassLoader(new URL[] {new File(names[i]).toURL()}, null);
                continue;
            }
            String first = attempt(names[i], loader), second = attempt(names[i], loader);
            System.out.println(first.equals(second) ? first : first + ", and then " + second);
        }
    }
}
