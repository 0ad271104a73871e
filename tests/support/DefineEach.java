import java.io.DataInputStream;
import java.io.EOFException;
import java.io.FileInputStream;
import java.io.IOException;
import java.lang.reflect.InvocationTargetException;
import java.lang.reflect.Method;
import java.util.HashMap;
import java.util.Map;

/**
 * Reads cases, each a few named class files, and gives every case an untrusted loader of its own. It initialises the
 * case's first class, runs its static method "test" if there is one, and prints one line: the result or the error.
 */
public class DefineEach extends ClassLoader {
    private final Map files = new HashMap();
    private String first;

    private DefineEach(DataInputStream in) throws IOException {
        for (int count = in.readInt(); count > 0; count--) {
            String name = in.readUTF();
            byte[] bytes = new byte[in.readInt()];
            in.readFully(bytes);
            files.put(name, bytes);
            if (first == null) first = name;
        }
    }

    protected Class findClass(String name) throws ClassNotFoundException {
        byte[] bytes = (byte[]) files.get(name);
        if (bytes == null) throw new ClassNotFoundException(name);
        return defineClass(name, bytes, 0, bytes.length);
    }

    private String outcome() {
        try {
            Method[] methods = Class.forName(first, true, this).getDeclaredMethods();
            for (int i = 0; i < methods.length; i++) {
                if (methods[i].getName().equals("test")) return String.valueOf(methods[i].invoke(null, null));
            }
            return "ok";
        } catch (InvocationTargetException e) {
            return describe(e.getTargetException());
        } catch (Throwable e) {
            return describe(e);
        }
    }

    private static String describe(Throwable e) {
        String name = e.getClass().getName();
        return name.substring(name.lastIndexOf('.') + 1) + ": " + e.getMessage();
    }

    public static void main(String[] args) throws IOException {
        DataInputStream in = new DataInputStream(new java.io.BufferedInputStream(new FileInputStream(args[0])));
        while (true) {
            DefineEach loader;
            try {
                loader = new DefineEach(in);
            } catch (EOFException end) {
                return;
            }
            System.out.println(loader.outcome().replace('\n', ' '));
        }
    }
}
