import java.io.DataInputStream;
import java.io.File;
import java.io.FileInputStream;
import java.io.IOException;

/** Prefers the classes of the directory "parts" to the boot loader's, whatever their names. */
public class PartsLoader extends ClassLoader {
    PartsLoader() { super(null); }

    /** Null for a class that is not there. */
    static byte[] read(String name) {
        File file = new File("parts/" + name.replace('.', '/') + ".class");
        byte[] bytes = new byte[(int) file.length()];
        try {
            DataInputStream in = new DataInputStream(new FileInputStream(file));
            in.readFully(bytes);
            in.close();
            return bytes;
        } catch (IOException missing) {
            return null;
        }
    }

    public Class loadClass(String name) throws ClassNotFoundException {
        byte[] bytes = findLoadedClass(name) == null ? read(name) : null;
        return bytes != null ? defineClass(null, bytes, 0, bytes.length) : super.loadClass(name);
    }
}
