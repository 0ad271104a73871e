import java.io.DataInputStream;
import java.io.IOException;
import java.io.InputStream;
import java.util.Random;

/**
 * Changes a few bytes of a class at random and runs it, if it still verifies, under a time limit. Whatever it then does,
 * it may get an exception but must not harm the machine. Arguments: a seed and the number of mutants.
 */
public class Mutants extends Thread {
    /** Uses most kinds of instruction, and nothing through which a mutant could reach the outside. */
    public static class Guest implements Runnable, Comparable {
        static long total = 1L << 40;
        static Object shared = "shared";
        int count = 3;
        double ratio = 0.5;
        Guest next;
        int[][] grid = new int[2][3];

        public int compareTo(Object other) { return count - ((Guest) other).count; }

        private static long mix(int i, long l, float f, double d) {
            return (long) (i * f + d / 3) ^ l >>> i ^ (short) i % 7 ^ (l << 3) / (i | 1);
        }

        synchronized Object pick(int key, Object[] from) {
            switch (key) {
                case 0: return from;
                case 1: return next;
                case 2: return grid[1];
            }
            switch (key * 100) {
                case 300: return new long[] {total++, key};
                case 900: return shared;
                default: return from[key % from.length] = new char[key];
            }
        }

        int guarded(Object value) {
            try {
                synchronized (value) {
                    if (value instanceof int[]) return ((int[]) value)[count]++;
                    return ((Comparable) value).compareTo(this);
                }
            } catch (RuntimeException e) {
                return e.hashCode() & 1;
            } finally {
                ratio += count-- > 0 ? ratio : -1.5f;
            }
        }

        public void run() {
            Object[] values = {this, null, "text", new byte[] {1, 2}, new double[2]};
            next = new Guest();
            for (int i = 0; i < 12; i++) {
                total += mix(guarded(pick(i, values)), total, i, ratio);
                grid[i & 1][i % 3] += (byte) total;
                shared = i % 4 == 0 ? (Object) ("" + total + ratio) : next;
            }
        }
    }

    private static final String GUEST = "Mutants$Guest";
    private static final int TIME_LIMIT = 200;
    private static final int MOST_UNSTOPPABLE = 3;
    private static volatile int ran;

    private final byte[] bytes;

    private Mutants(byte[] bytes) {
        this.bytes = bytes;
        setDaemon(true);
    }

    public void run() {
        try {
            Class mutant = new ClassLoader(null) {
                Class define() { return defineClass(GUEST, bytes, 0, bytes.length); }
            }.define();
            Runnable guest = (Runnable) mutant.newInstance();
            ran++;
            guest.run();
        } catch (Throwable expected) {
        }
    }

    private static byte[] original() throws IOException {
        InputStream in = ClassLoader.getSystemResourceAsStream(GUEST + ".class");
        byte[] bytes = new byte[in.available()];
        new DataInputStream(in).readFully(bytes);
        return bytes;
    }

    /** A neighbouring value is often a like instruction, local or constant, and so likely to verify. */
    private static byte[] mutate(byte[] original, Random random) {
        byte[] bytes = (byte[]) original.clone();
        for (int changes = 1 + random.nextInt(2); changes > 0; changes--) {
            int at = random.nextInt(4) == 0 ? random.nextInt(bytes.length) : bytes.length - 1 - random.nextInt(bytes.length / 2);
            bytes[at] = (byte) (random.nextBoolean() ? bytes[at] + random.nextInt(9) - 4 : random.nextInt(256));
        }
        return bytes;
    }

    public static void main(String[] args) throws Exception {
        Random random = new Random(Long.parseLong(args[0]));
        byte[] original = original();
        int unstoppable = 0; // a mutant may catch ThreadDeath in a loop
        for (int left = Integer.parseInt(args[1]); left > 0 && unstoppable < MOST_UNSTOPPABLE; left--) {
            Thread mutant = new Mutants(mutate(original, random));
            mutant.start();
            mutant.join(TIME_LIMIT);
            for (int tries = 0; tries < 10 && mutant.isAlive(); tries++) {
                mutant.stop();
                mutant.join(TIME_LIMIT);
            }
            if (mutant.isAlive()) unstoppable++;
        }
        System.gc();
        System.out.println(ran + " ran");
    }
}
