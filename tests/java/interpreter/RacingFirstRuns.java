import java.io.ByteArrayOutputStream;
import java.io.InputStream;
import java.util.HashSet;
import java.util.Set;

/** Eight threads are let loose together on code that has never run, in a fresh copy of its class each round. */
public class RacingFirstRuns {
    public interface Workload {
        long compute();
    }

    public static class Base {
        long twice(long value) { return 2 * value; }
    }

    public static class Sites extends Base implements Workload {
        static int seven = 7;
        static long large = 1L << 40;
        int a, b, c, d;
        long wide;
        double real;
        Sites link;

        long twice(long value) { return super.twice(value) + a; }

        private int sum(int x, int y, int z) { return x + y + z + b; }

        static int square(int x) { return x * x; }

        public long compute() {
            Sites own = new Sites();
            own.a = seven;
            own.b = own.a + 1;
            own.c = square(own.b);
            own.d = own.sum(own.a, own.b, own.c);
            own.wide = own.twice(large + own.d);
            own.real = own.wide / 4.0;
            own.link = own;
            CharSequence text = "constant";
            return own.link.wide + (long) own.real + text.length() + own.toString().indexOf('S');
        }
    }

    static class CopyLoader extends ClassLoader {
        Class copy(String name) throws Exception {
            InputStream in = RacingFirstRuns.class.getResourceAsStream(name + ".class");
            ByteArrayOutputStream bytes = new ByteArrayOutputStream();
            byte[] buffer = new byte[4096];
            for (int count; (count = in.read(buffer)) > 0; ) bytes.write(buffer, 0, count);
            in.close();
            return defineClass(name, bytes.toByteArray(), 0, bytes.size());
        }
    }

    static volatile boolean released;

    public static void main(String[] args) throws Exception {
        final Set results = new HashSet();
        for (int round = 0; round < 25; round++) {
            CopyLoader loader = new CopyLoader();
            loader.copy("RacingFirstRuns$Base");
            final Workload workload = (Workload) loader.copy("RacingFirstRuns$Sites").newInstance();
            released = false;
            Thread[] threads = new Thread[8];
            for (int i = 0; i < threads.length; i++) {
                threads[i] = new Thread() {
                    public void run() {
                        while (!released) Thread.yield();
                        long result = workload.compute();
                        synchronized (results) {
                            results.add(new Long(result));
                        }
                    }
                };
                threads[i].start();
            }
            released = true;
            for (int i = 0; i < threads.length; i++) threads[i].join();
        }
        System.out.println(results); // expect: [2748779069690]
    }
}
