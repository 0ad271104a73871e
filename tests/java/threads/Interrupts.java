public class Interrupts {
    static final Object lock = new Object();
    static volatile boolean underWay;

    static class SlowToInitialize {
        static {
            underWay = true;
            while (underWay) Thread.yield();
            System.out.println("seen in the initialiser: " + Thread.currentThread().isInterrupted());
        }

        static void touch() {}
    }

    abstract static class Task extends Thread {
        abstract void perform() throws InterruptedException;

        public void run() {
            try {
                perform();
                System.out.println("went on, interrupted: " + isInterrupted());
            } catch (InterruptedException e) {
                System.out.println(e.getMessage() + ", interrupted: " + isInterrupted());
            }
        }

        Task getUnderWay() {
            underWay = false;
            start();
            while (!underWay) Thread.yield();
            return this;
        }

        void interruptAndJoin() throws InterruptedException {
            interrupt();
            underWay = false;
            join();
        }
    }

    public static void main(String[] args) throws Exception {
        new Task() {
            void perform() throws InterruptedException {
                synchronized (lock) {
                    try {
                        underWay = true;
                        lock.wait(Long.MAX_VALUE);
                    } finally {
                        System.out.println("lock held: " + holdsLock(lock)); // expect: lock held: true
                    }
                }
            }
        }.getUnderWay().interruptAndJoin(); // expect: JVMLK007: operation interrupted, interrupted: false

        new Task() {
            void perform() throws InterruptedException {
                underWay = true;
                sleep(Long.MAX_VALUE);
            }
        }.getUnderWay().interruptAndJoin(); // expect: operation interrupted, interrupted: false

        // 2^32 milliseconds, which a system that counts the milliseconds of a wait in 32 bits would take for none.
        Task longSleeper = new Task() {
            void perform() throws InterruptedException {
                underWay = true;
                sleep(1L << 32);
            }
        }.getUnderWay();
        Thread.sleep(100);
        longSleeper.interruptAndJoin(); // expect: operation interrupted, interrupted: false

        Task blocked = new Task() {
            void perform() {
                underWay = true;
                synchronized (lock) {}
            }
        };
        synchronized (lock) {
            blocked.getUnderWay().interrupt();
            Thread.sleep(30);
        }
        blocked.join(); // expect: went on, interrupted: true

        new Task() {
            void perform() { SlowToInitialize.touch(); } // expect: seen in the initialiser: false
        }.getUnderWay().interruptAndJoin(); // expect: went on, interrupted: true

        Task selfSuspended = new Task() {
            void perform() {
                underWay = true;
                suspend();
            }
        }.getUnderWay();
        Thread.sleep(30);
        selfSuspended.interrupt();
        for (; selfSuspended.isAlive(); selfSuspended.join(10)) selfSuspended.resume();
        // expect: went on, interrupted: true

        // An interrupt at once after the start shows at once, though the thread may not have begun to run.
        Task fresh = new Task() {
            void perform() {
                while (!underWay) Thread.yield();
            }
        };
        underWay = false;
        fresh.start();
        fresh.interrupt();
        System.out.println("interrupted before it ran: " + fresh.isInterrupted()); // expect: interrupted before it ran: true
        underWay = true;
        fresh.join(); // expect: went on, interrupted: true
    }
}
