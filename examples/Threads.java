import java.util.LinkedList;

/** Four workers count primes in ranges that they take from a shared queue. */
public class Threads {
    private static final int WORKERS = 4;
    private static final int RANGE = 5000;
    private static final int LIMIT = 100000;

    private final LinkedList starts = new LinkedList();
    private boolean finished;
    private int primes;

    private synchronized void submit(int start) {
        starts.addLast(new Integer(start));
        notify();
    }

    private synchronized void finish() {
        finished = true;
        notifyAll();
    }

    /** Null when no more work will come. */
    private synchronized Integer take() throws InterruptedException {
        while (starts.isEmpty() && !finished) wait();
        return starts.isEmpty() ? null : (Integer) starts.removeFirst();
    }

    private synchronized void report(int count) { primes += count; }

    private static boolean isPrime(int number) {
        for (int divisor = 2; divisor * divisor <= number; divisor++) {
            if (number % divisor == 0) return false;
        }
        return number > 1;
    }

    private class Worker extends Thread {
        public void run() {
            try {
                for (Integer start; (start = take()) != null;) {
                    int count = 0;
                    for (int i = 0; i < RANGE; i++) count += isPrime(start.intValue() + i) ? 1 : 0;
                    report(count);
                }
            } catch (InterruptedException stop) {
                // The worker simply ends.
            }
        }
    }

    public static void main(String[] args) throws InterruptedException {
        Threads job = new Threads();
        Thread[] workers = new Thread[WORKERS];
        for (int i = 0; i < WORKERS; i++) {
            workers[i] = job.new Worker();
            workers[i].start();
        }
        for (int start = 0; start < LIMIT; start += RANGE) job.submit(start);
        job.finish();
        for (int i = 0; i < WORKERS; i++) workers[i].join();
        System.out.println(job.primes + " primes below " + LIMIT);
    }
}
