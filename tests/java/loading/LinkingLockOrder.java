// options:
// options: -Xverify:none
import java.io.DataInputStream;
import java.io.IOException;
import java.io.InputStream;

/**
 * Threads link a class at once, and the first that can runs its static synchronized method, which loads through the
 * class's own loader while it holds the class's monitor. The machine must never hold the loader's lock while it waits
 * for that monitor. Every round has a new loader, so that the class is linked afresh.
 */
public class LinkingLockOrder extends Thread {
    public static class Worker {
        public Worker() throws ClassNotFoundException { load(); }

        static synchronized void load() throws ClassNotFoundException {
            Worker.class.getClassLoader().loadClass(PREFIX + "Target");
        }
    }

    public static class Target {}

    static final String PREFIX = "LinkingLockOrder$";
    static final int ROUNDS = 300, THREADS = 8;
    static final byte[] WORKER = read("Worker"), TARGET = read("Target");
    static volatile int faults;

    static class Loader extends ClassLoader {
        Loader() { super(null); }

        protected Class findClass(String name) throws ClassNotFoundException {
            byte[] bytes = name.equals(PREFIX + "Worker") ? WORKER : name.equals(PREFIX + "Target") ? TARGET : null;
            if (bytes == null) throw new ClassNotFoundException(name);
            return defineClass(name, bytes, 0, bytes.length);
        }
    }

    final Class worker;

    LinkingLockOrder(Class worker) { this.worker = worker; }

    public void run() {
        try {
            worker.newInstance();
        } catch (Throwable e) {
            e.printStackTrace();
            faults++;
        }
    }

    static byte[] read(String name) {
        try {
            InputStream in = ClassLoader.getSystemResourceAsStream(PREFIX + name + ".class");
            byte[] bytes = new byte[in.available()];
            new DataInputStream(in).readFully(bytes);
            in.close();
            return bytes;
        } catch (IOException e) {
            throw new Error(e.toString());
        }
    }

    public static void main(String[] args) throws Exception {
        for (int round = 0; round < ROUNDS; round++) {
            Class worker = new Loader().loadClass(PREFIX + "Worker");
            Thread[] threads = new Thread[THREADS];
            for (int i = 0; i < THREADS; i++) (threads[i] = new LinkingLockOrder(worker)).start();
            for (int i = 0; i < THREADS; i++) threads[i].join();
        }
        System.out.println(faults + " faults"); // expect: 0 faults
    }
}
