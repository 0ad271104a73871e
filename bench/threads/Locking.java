/** Repeats one operation, named by the first argument, as often as the second says. */
public class Locking {
    static final Object lock = new Object();

    static void empty() {}

    public static void main(String[] args) {
        int count = Integer.parseInt(args[1]);
        if (args[0].equals("loop")) {
            for (int i = 0; i < count; i++) {}
        } else if (args[0].equals("call")) {
            for (int i = 0; i < count; i++) empty();
        } else {
            Object local = lock;
            for (int i = 0; i < count; i++) {
                synchronized (local) {}
            }
        }
    }
}
