// options: -Xmx16m
import java.io.BufferedReader;
import java.io.DataInputStream;
import java.io.FileReader;
import java.io.IOException;
import java.io.InputStream;

/** Defines, uses and drops a class in 100,000 loaders. Once the heap has reached its size, nothing more may grow. */
public class DropLoaders extends ClassLoader {
    public static class Guest implements Runnable {
        static Object[] own = new Guest[1];

        public void run() { own[0] = this; own.getClass(); }
    }

    static final String NAME = "DropLoaders$Guest";
    static final int ALLOWED_KILOBYTES = 1500;
    static byte[] bytes;

    DropLoaders() { super(null); }

    static void visit(int loaders) throws Exception {
        for (int i = 0; i < loaders; i++) {
            ((Runnable) new DropLoaders().defineClass(NAME, bytes, 0, bytes.length).newInstance()).run();
            // A loader goes by finalisation. With the same number waiting for that each time, only a leak can show.
            if (i % 1000 == 0) {
                System.gc();
                System.runFinalization();
            }
        }
    }

    static int residentKilobytes() throws IOException {
        BufferedReader status = new BufferedReader(new FileReader("/proc/self/status"));
        String line = status.readLine();
        while (!line.startsWith("VmRSS:")) line = status.readLine();
        status.close();
        return Integer.parseInt(line.substring("VmRSS:".length(), line.length() - "kB".length()).trim());
    }

    public static void main(String[] args) throws Exception {
        InputStream in = ClassLoader.getSystemResourceAsStream(NAME + ".class");
        bytes = new byte[in.available()];
        new DataInputStream(in).readFully(bytes);

        visit(30000);
        int before = residentKilobytes();
        visit(70000);
        int growth = residentKilobytes() - before;
        System.out.println(growth < ALLOWED_KILOBYTES ? "flat" : "grew by " + growth + " kB"); // expect: flat
    }
}
