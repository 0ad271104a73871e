public class NotTheOwner {
    static final Object lock = new Object();

    public static void main(String[] args) throws Exception {
        trespass();
        // expect: JVMLK010: current thread not owner
        // expect: JVMLK003: current thread not owner
        // expect: JVMLK005: current thread not owner

        synchronized (lock) {
            synchronized (lock) {
                lock.wait(1); // inflates the lock
                Thread stranger = new Thread() {
                    public void run() { trespass(); }
                };
                stranger.start();
                stranger.join();
                // expect: JVMLK008: current thread not owner
                // expect: JVMLK004: current thread not owner
                // expect: JVMLK006: current thread not owner
            }
            System.out.println("still the owner: " + Thread.holdsLock(lock)); // expect: still the owner: true
        }
        System.out.println("still the owner: " + Thread.holdsLock(lock)); // expect: still the owner: false
    }

    static void trespass() {
        for (int operation = 0; operation < 3; operation++) {
            try {
                if (operation == 0) lock.wait();
                if (operation == 1) lock.notify();
                if (operation == 2) lock.notifyAll();
            } catch (IllegalMonitorStateException e) {
                System.out.println(e.getMessage());
            } catch (InterruptedException e) {
                System.out.println(e);
            }
        }
    }
}
