/** Synchronized methods, entered and left inline while uncontended, keep their counts exact under contention. */
public class ContendedMethods {
    static int shared;
    int own;

    synchronized void bump() { own++; }

    static synchronized void bumpShared() { shared++; }

    synchronized void fail() { throw new IllegalStateException("left by a throw"); }

    public static void main(String[] args) throws Exception {
        final ContendedMethods counter = new ContendedMethods();
        Thread[] threads = new Thread[4];
        for (int i = 0; i < threads.length; i++) {
            threads[i] = new Thread() {
                public void run() {
                    for (int j = 0; j < 100000; j++) {
                        counter.bump();
                        bumpShared();
                        if (j % 10000 == 0) {
                            try {
                                counter.fail();
                            } catch (IllegalStateException e) {
                                // the monitor is released on the way out
                            }
                        }
                    }
                }
            };
            threads[i].start();
        }
        for (int i = 0; i < threads.length; i++) threads[i].join();
        System.out.println(counter.own + " " + shared); // expect: 400000 400000
        synchronized (counter) {
            counter.wait(1);
        }
        System.out.println("free"); // expect: free
    }
}
