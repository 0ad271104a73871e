// A sampler thread, made through the profiling interface, suspends, traces and resumes the main thread every 10 ms
// while it runs a hot method.
// options: -XrunJvmpiAgent:sampler
// stress: no
// expect: samples taken: 1
// expect: at least 80% of them in the hot method with a line: 1
// expect: the sampler's CPU time only grew: 1
public class Sampled {
    static native void setHot();

    static native void stopSampler();

    static int spin(int rounds) {
        int x = 1;
        for (int i = 0; i < rounds; i++) x = x * 31 + i;
        return x;
    }

    public static void main(String[] args) {
        System.loadLibrary("JvmpiAgent");
        setHot();
        long end = System.currentTimeMillis() + 800;
        int sink = 0;
        while (System.currentTimeMillis() < end) sink += spin(2000000);
        stopSampler();
        if (sink == 42) System.out.println(sink);
    }
}
