/**
 * Threads that each keep a chain of small pieces until the heap is exhausted. Prints the milliseconds until nine tenths
 * of the largest heap were in use, and until the first thread's OutOfMemoryError, and ends there: the other threads
 * would go on filling what the first one let go.
 */
public class Exhaust extends Thread {
    static final Runtime RUNTIME = Runtime.getRuntime();
    static final long MOST = RUNTIME.maxMemory();
    static long start;
    static volatile long filled;
    static long firstError;

    private final int pieceSize;
    private Object[] chain;

    Exhaust(int pieceSize) {
        this.pieceSize = pieceSize;
        setDaemon(true);
    }

    public void run() {
        try {
            for (int count = 0; ; count++) {
                chain = new Object[] {chain, new byte[pieceSize]};
                if (count % 1024 == 0 && filled == 0 && RUNTIME.totalMemory() - RUNTIME.freeMemory() > MOST / 10 * 9) {
                    filled = System.currentTimeMillis();
                }
            }
        } catch (OutOfMemoryError expected) {
            chain = null;
            synchronized (Exhaust.class) {
                if (firstError == 0) firstError = System.currentTimeMillis();
                Exhaust.class.notifyAll();
            }
        }
    }

    public static void main(String[] args) throws InterruptedException {
        Exhaust[] threads = new Exhaust[Integer.parseInt(args[1])];
        start = System.currentTimeMillis();
        for (int i = 0; i < threads.length; i++) (threads[i] = new Exhaust(Integer.parseInt(args[0]))).start();
        synchronized (Exhaust.class) {
            while (firstError == 0) Exhaust.class.wait();
        }
        System.out.println((filled - start) + " " + (firstError - start));
        RUNTIME.halt(0);
    }
}
