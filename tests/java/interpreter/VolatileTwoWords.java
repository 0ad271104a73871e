// options:
// options: -Xdebug

/** A reader never sees one half of a volatile long from one store and the other half from another. */
public class VolatileTwoWords extends Thread {
    static int misaligner;
    static volatile long shared;
    static volatile boolean done;
    volatile long own;

    public void run() {
        for (long value = 0; !done; value = ~value) {
            own = value;
            shared = value;
        }
    }

    public static void main(String[] args) throws Exception {
        VolatileTwoWords writer = new VolatileTwoWords();
        writer.start();
        int torn = 0;
        for (int i = 0; i < 1000000; i++) {
            long own = writer.own, shared = VolatileTwoWords.shared;
            if (own != 0 && own != -1 || shared != 0 && shared != -1) torn++;
        }
        done = true;
        System.out.println(torn); // expect: 0
    }
}
