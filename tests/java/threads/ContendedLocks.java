public class ContendedLocks {
    static final Object lock = new Object();
    static int counter;

    public static void main(String[] args) throws Exception {
        Thread[] adders = new Thread[8];
        for (int i = 0; i < adders.length; i++) {
            adders[i] = new Thread() {
                public void run() {
                    for (int n = 0; n < 100000; n++) {
                        synchronized (lock) {
                            counter++;
                        }
                    }
                }
            };
            adders[i].start();
        }
        for (int i = 0; i < adders.length; i++) adders[i].join();
        System.out.println(counter); // expect: 800000

        // The flat count overflows on the way down, and the array's type lives in the same word as its lock.
        final int[] array = new int[3];
        nest(array, 300);
        System.out.println(Thread.holdsLock(array)); // expect: false
        Thread other = new Thread() {
            public void run() { nest(array, 257); }
        };
        other.start();
        other.join();
        System.out.println(array.getClass().getName() + " " + array[0]); // expect: [I 557
    }

    static void nest(int[] array, int depth) {
        if (depth == 0) return;
        synchronized (array) {
            nest(array, depth - 1);
            if (Thread.holdsLock(array)) array[0]++;
        }
    }
}
