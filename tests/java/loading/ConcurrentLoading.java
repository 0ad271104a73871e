// options: -Xmx16m
import java.io.DataInputStream;
import java.io.IOException;
import java.io.InputStream;
import java.util.Collections;
import java.util.HashMap;
import java.util.Map;

/**
 * Threads load, link and use the same and different classes through a parent and two children while collections run.
 * Some ask the loader to link, which takes the loader's lock before the class's; others let the machine do it. The
 * argument is the number of rounds.
 */
public class ConcurrentLoading extends Thread {
    public interface Shape { Shape grow(Shape other); }
    public static class Base implements Shape { public Shape grow(Shape other) { return other == null ? new Middle() : other; } }
    public static class Middle extends Base { public Shape grow(Shape other) { return other == this ? new Base() : super.grow(other); } }
    public static class Left extends Middle { public String toString() { Base b = new Right(); return "" + (b.grow(this) == this); } }
    public static class Right extends Middle { public String toString() { Base b = new Left(); return "" + (b.grow(this) == this); } }

    static final String PREFIX = "ConcurrentLoading$";
    static final String[] NAMES = {"Shape", "Base", "Middle", "Left", "Right"};
    static final String[] BOOT_CLASSES = {"java.util.TreeMap", "java.util.LinkedList", "java.util.Stack", "java.io.StringWriter"};
    static final Map FILES = new HashMap();
    static final int THREADS = 6;
    static volatile int faults;

    static class Loader extends ClassLoader {
        final Map seen = Collections.synchronizedMap(new HashMap());
        final int first, last;
        int defined;

        Loader(Loader parent, int first, int last) {
            super(parent);
            this.first = first;
            this.last = last;
        }

        protected Class findClass(String name) throws ClassNotFoundException {
            for (int i = first; i <= last; i++) {
                if (!name.equals(PREFIX + NAMES[i])) continue;
                byte[] bytes = (byte[]) FILES.get(name);
                defined++;
                Thread.yield();
                return defineClass(name, bytes, 0, bytes.length);
            }
            throw new ClassNotFoundException(name);
        }

        Class fetch(String name, boolean linkInside) throws ClassNotFoundException {
            Class type = linkInside ? loadClass(name, true) : Class.forName(name, true, this);
            Object earlier = seen.put(name, type);
            if (earlier != null && earlier != type) faults++;
            return type;
        }
    }

    final Loader loader;
    final int turn;

    ConcurrentLoading(Loader loader, int turn) {
        this.loader = loader;
        this.turn = turn;
    }

    public void run() {
        try {
            for (int i = 0; i < NAMES.length; i++) {
                int which = (turn + i) % NAMES.length;
                Class type = loader.fetch(PREFIX + NAMES[which], turn % 3 == 0);
                if (loader.fetch("[[L" + type.getName() + ";", false).getComponentType().getComponentType() != type) faults++;
                if (which >= 3 && !type.newInstance().toString().equals("true")) faults++;
                loader.fetch(BOOT_CLASSES[(turn + i) % BOOT_CLASSES.length], false);
            }
        } catch (Throwable e) {
            e.printStackTrace();
        }
    }

    static byte[] read(String name) throws IOException {
        InputStream in = ClassLoader.getSystemResourceAsStream(name + ".class");
        byte[] bytes = new byte[in.available()];
        new DataInputStream(in).readFully(bytes);
        in.close();
        return bytes;
    }

    public static void main(String[] args) throws Exception {
        for (int i = 0; i < NAMES.length; i++) FILES.put(PREFIX + NAMES[i], read(PREFIX + NAMES[i]));
        for (int round = args.length > 0 ? Integer.parseInt(args[0]) : 25; round > 0; round--) {
            Loader parent = new Loader(null, 0, 2);
            Loader[] children = {new Loader(parent, 3, 4), new Loader(parent, 3, 4)};
            Thread[] threads = new Thread[THREADS];
            for (int i = 0; i < THREADS; i++) (threads[i] = new ConcurrentLoading(children[i % 2], round + i)).start();
            System.gc();
            for (int i = 0; i < THREADS; i++) threads[i].join();
            if (parent.defined != 3 || children[0].defined != 2 || children[1].defined != 2) faults++;
        }
        System.out.println(faults + " faults"); // expect: 0 faults
    }
}
