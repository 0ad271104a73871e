import java.io.DataInputStream;
import java.io.InputStream;

/** A class's names are freed with it, while other threads intern and look up the very same texts. */
public class ThrowAwayLoaders extends Thread {
    public static class Guest {
        public String toString() { return "a text that only the guest has"; }
    }

    static class Loader extends ClassLoader {
        Loader() { super(null); }
        Class define() { return defineClass(NAME, bytes, 0, bytes.length); }
    }

    static final String NAME = "ThrowAwayLoaders$Guest";
    static byte[] bytes;
    static volatile int wrong;

    static String visit() throws Exception { return new Loader().define().newInstance().toString(); }

    public void run() {
        try {
            for (int i = 0; i < 250; i++) {
                if (visit().length() != 30) wrong++;
                if (i % 25 == 0) System.gc();
            }
        } catch (Exception e) {
            e.printStackTrace();
        }
    }

    public static void main(String[] args) throws Exception {
        InputStream in = ClassLoader.getSystemResourceAsStream(NAME + ".class");
        bytes = new byte[in.available()];
        new DataInputStream(in).readFully(bytes);

        Thread[] threads = new Thread[4];
        for (int i = 0; i < threads.length; i++) (threads[i] = new ThrowAwayLoaders()).start();
        for (int i = 0; i < threads.length; i++) threads[i].join();
        System.gc();
        System.out.println(wrong + " " + visit()); // expect: 0 a text that only the guest has
    }
}
