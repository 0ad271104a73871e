/** Repeats one operation, named by the first argument, as often as the second says. */
public class Locking {
    static final Object lock = new Object();

    static int counted;

    // A call whose body must run, as a yardstick.
    static void count() {
        counted++;
    }

    public static void main(String[] args) {
        int count = Integer.parseInt(args[1]);
        if (args[0].equals("loop")) {
            for (int i = 0; i < count; i++) {}
        } else if (args[0].equals("call")) {
            for (int i = 0; i < count; i++) count();
        } else {
            Object local = lock;
            for (int i = 0; i < count; i++) {
                synchronized (local) {}
            }
        }
    }
}
