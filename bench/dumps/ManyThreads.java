// Starts the given number of threads, says that it is ready for the text dump that is then asked for once every one of
// them waits, and ends when the dump's file is complete.
import java.io.File;
import java.io.FileInputStream;

public class ManyThreads {
    static final Object lock = new Object();
    static int waiting;

    public static void main(String[] args) throws Exception {
        int count = Integer.parseInt(args[0]);
        for (int i = 0; i < count; i++) {
            Thread waiter = new Thread("Waiter " + i) {
                public void run() {
                    synchronized (lock) {
                        waiting++;
                        try { lock.wait(); } catch (InterruptedException e) {}
                    }
                }
            };
            waiter.setDaemon(true);
            waiter.start();
        }
        // A thread counts itself with the lock held, which it gives up only by waiting.
        while (!allWait(count)) Thread.sleep(1);
        System.out.println("ready");
        while (!dumpIsComplete()) Thread.sleep(5);
    }

    static boolean allWait(int count) {
        synchronized (lock) {
            return waiting == count;
        }
    }

    static boolean dumpIsComplete() throws Exception {
        String[] names = new File(".").list();
        for (int i = 0; i < names.length; i++) {
            if (!names[i].startsWith("javacore")) continue;
            File file = new File(names[i]);
            byte[] bytes = new byte[(int) file.length()];
            FileInputStream in = new FileInputStream(file);
            int read = in.read(bytes);
            in.close();
            if (read > 0 && new String(bytes, 0, read).indexOf("END OF DUMP") >= 0) return true;
        }
        return false;
    }
}
