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

        // Synchronized methods that their owner enters again, up to the flat count and past it, while another thread
        // wants the same lock.
        final Nested nested = new Nested();
        nested.enter(256);
        nested.enter(257);
        Thread contender = new Thread() {
            public void run() {
                for (int n = 0; n < 1000; n++) nested.enter(3);
            }
        };
        contender.start();
        for (int n = 0; n < 1000; n++) nested.enter(20);
        contender.join();
        System.out.println(nested.entries + " " + Thread.holdsLock(nested)); // expect: 23513 false
    }

    static class Nested {
        int entries;

        synchronized void enter(int depth) {
            if (Thread.holdsLock(this)) entries++;
            if (depth > 1) enter(depth - 1);
        }
    }

    static void nest(int[] array, int depth) {
        if (depth == 0) return;
        synchronized (array) {
            nest(array, depth - 1);
            if (Thread.holdsLock(array)) array[0]++;
        }
    }
}
