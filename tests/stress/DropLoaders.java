import java.io.BufferedReader;
import java.io.DataInputStream;
import java.io.FileReader;
import java.io.IOException;
import java.io.InputStream;

/** Defines, uses and drops a class in 100,000 loaders. Neither the heap nor anything outside it may keep growing. */
public class DropLoaders extends ClassLoader {
    public static class Guest implements Runnable {
        static Object[] own = new Guest[1];

        public void run() { own[0] = this; own.getClass(); }
    }

    static final String NAME = "DropLoaders$Guest";
    static byte[] bytes;

    DropLoaders() { super(null); }

    static void visit(int loaders, boolean collecting) throws Exception {
        for (int i = 0; i < loaders; i++) {
            ((Runnable) new DropLoaders().defineClass(NAME, bytes, 0, bytes.length).newInstance()).run();
            if (collecting && i % 1000 == 0) {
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

    static String trend(boolean collecting, int allowedKilobytes) throws Exception {
        visit(30000, collecting);
        int before = residentKilobytes();
        visit(70000, collecting);
        int growth = residentKilobytes() - before;
        return growth < allowedKilobytes ? "flat" : "grew by " + growth + " kB";
    }

    public static void main(String[] args) throws Exception {
        InputStream in = ClassLoader.getSystemResourceAsStream(NAME + ".class");
        bytes = new byte[in.available()];
        new DataInputStream(in).readFully(bytes);

        // Left to itself the heap grows while the finalizer thread falls behind, and on a busy machine it falls far
        // behind: 5,000 loaders waiting took the heap from 4 to 16 MB. Keeping every class would cost 240 MB here.
        System.out.println(trend(false, 32000)); // expect: flat
        // With the same number waiting to be finalised each time, only a leak can show.
        System.out.println(trend(true, 1500)); // expect: flat
    }
}
