// Four threads allocate, intern strings and print numbered lines until standard input ends, while text dumps are
// taken. Every line must come out whole and in order.
public class DumpedWhileBusy extends Thread {
    static volatile boolean stopping;

    final int number;

    DumpedWhileBusy(int number) {
        this.number = number;
    }

    public void run() {
        java.util.Vector kept = new java.util.Vector();
        for (int line = 0; !stopping; line++) {
            String text = ("t" + number + " " + line).intern();
            kept.addElement(new int[line % 64]);
            if (kept.size() > 1000) kept.removeAllElements();
            System.out.println(text);
        }
    }

    public static void main(String[] args) throws Exception {
        Thread[] threads = new Thread[4];
        for (int i = 0; i < threads.length; i++) (threads[i] = new DumpedWhileBusy(i)).start();
        System.err.println("ready");
        while (System.in.read() >= 0) {
        }
        stopping = true;
        for (int i = 0; i < threads.length; i++) threads[i].join();
        System.out.println("done");
    }
}
