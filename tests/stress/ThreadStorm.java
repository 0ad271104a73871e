// options: -Xmx8m
// options: -Xmx8m -Xcompactgc -Xgcthreads4
import java.util.Random;

// Busy threads are stopped, interrupted, suspended and replaced at random while collections run. The machine must
// neither crash nor hang, and every lock must be free at the end.
public class ThreadStorm {
    static final Object[] locks = {new Object(), new int[1], ThreadStorm.class};

    static class Victim extends Thread {
        volatile boolean dismissed;

        public void run() {
            for (int step = 0; !dismissed; step++) {
                try {
                    work(step);
                } catch (InterruptedException expected) {
                } catch (ThreadDeath expected) {
                }
            }
        }

        static void work(int step) throws InterruptedException {
            Object lock = locks[step % locks.length];
            synchronized (lock) {
                new StringBuffer(2000).append(step).toString().intern();
                if (step % 7 == 0) lock.wait(1);
                if (step % 11 == 0) lock.notifyAll();
            }
            if (step % 13 == 0) sleep(1);
        }
    }

    static void dismiss(Victim victim) throws InterruptedException {
        victim.dismissed = true;
        victim.join();
    }

    public static void main(String[] args) throws Exception {
        Random random = new Random();
        Victim[] victims = new Victim[6];
        for (int i = 0; i < victims.length; i++) (victims[i] = new Victim()).start();

        for (long end = System.currentTimeMillis() + 5000; System.currentTimeMillis() < end;) {
            int chosen = random.nextInt(victims.length);
            Victim victim = victims[chosen];
            int blow = random.nextInt(100);
            if (blow < 30) {
                victim.stop();
            } else if (blow < 60) {
                victim.interrupt();
            } else if (blow < 95) {
                victim.suspend();
                if (blow == 60) System.gc();
                if (blow < 70 && victim.isAlive()) countFrames(victim);
                victim.resume();
            } else {
                dismiss(victim);
                (victims[chosen] = new Victim()).start();
            }
        }

        for (int i = 0; i < victims.length; i++) dismiss(victims[i]);
        for (int i = 0; i < locks.length; i++) {
            synchronized (locks[i]) {}
        }
        System.out.println("calm"); // expect: calm
    }

    static void countFrames(Thread thread) {
        try {
            thread.countStackFrames();
        } catch (IllegalThreadStateException notYetRunning) {
        }
    }
}
