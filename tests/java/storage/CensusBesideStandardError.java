// A compaction takes its census while another thread, which the collection has stopped, holds the lock of standard
// error. The census writes nothing there through the C library, which would wait for that thread for ever.
// options: -Xcompactgc -Dkyx.dg.trc.maximal=stCompactionCensusSwitch
// expect-error: JVMDG200: Diagnostics system property kyx.dg.trc.maximal=stCompactionCensusSwitch
// expect: collected
public class CensusBesideStandardError {
    static native void holdStandardError(int millis);

    public static void main(String[] args) throws Exception {
        System.loadLibrary("HeapProbe");
        Thread holder = new Thread() {
            public void run() {
                holdStandardError(2000);
            }
        };
        holder.start();
        Thread.sleep(300);
        System.gc();
        holder.join();
        System.out.println("collected");
    }
}
