import java.util.Arrays;

public class CopyingAndCloning {
    static void copy(Object source, int from, Object target, int to, int length) {
        String outcome = "copied";
        try {
            System.arraycopy(source, from, target, to, length);
        } catch (RuntimeException e) {
            outcome = e.getClass().getName().substring("java.lang.".length());
        }
        System.out.println(outcome + (target instanceof Object[] ? " " + Arrays.asList((Object[]) target) : ""));
    }

    static class Point implements Cloneable {
        byte small = -3;
        long large = 1L << 40;
        String name = "point";

        Point copy() throws CloneNotSupportedException { return (Point) clone(); }
    }

    static class Twin extends Thread implements Cloneable {
        Twin copy() throws CloneNotSupportedException { return (Twin) clone(); }

        public void run() {
            try {
                System.out.println(isAlive() + " " + copy().isAlive());
            } catch (CloneNotSupportedException e) {
                e.printStackTrace();
            }
        }
    }

    static class TwinLoader extends ClassLoader implements Cloneable {
        Object copy() throws CloneNotSupportedException { return clone(); }
    }

    static void copying() {
        int[] ints = new int[4];
        copy(null, 0, ints, 0, 0); // expect: NullPointerException
        copy("text", 0, "text", 0, 0); // expect: ArrayStoreException
        copy(ints, 0, new float[4], 0, -1); // expect: ArrayStoreException
        copy(ints, -1, ints, 0, 0); // expect: ArrayIndexOutOfBoundsException
        copy(ints, 1, ints, 1, Integer.MAX_VALUE); // expect: ArrayIndexOutOfBoundsException
        copy(ints, 0, ints, 1, 4); // expect: ArrayIndexOutOfBoundsException
        copy(ints, 4, ints, 4, 0); // expect: copied

        String[] letters = {"a", "b", "c", "d"};
        copy(letters, 0, letters, 1, 3); // expect: copied [a, a, b, c]
        copy(letters, 2, letters, 1, 2); // expect: copied [a, b, c, c]
        copy(new Object[] {"x", null, ints, "y"}, 0, letters, 0, 4); // expect: ArrayStoreException [x, null, c, c]

        long[] longs = {1, 2, 3L << 32, 4};
        System.arraycopy(longs, 1, longs, 2, 2);
        System.out.println(Arrays.equals(longs, new long[] {1, 2, 2, 3L << 32})); // expect: true
    }

    // Moves within one array, of every length up to beyond the short ones, both ways and in place, as if through a
    // temporary: for elements of one, two and eight bytes.
    static void overlapping() {
        boolean right = true;
        for (int length = 0; length <= 20; length++) {
            for (int to = 2; to <= 8; to++) {
                byte[] bytes = new byte[30];
                char[] chars = new char[30];
                long[] longs = new long[30];
                for (int i = 0; i < 30; i++) {
                    bytes[i] = (byte) i;
                    chars[i] = (char) (i + 1000);
                    longs[i] = i * 0x100000001L;
                }
                System.arraycopy(bytes, 5, bytes, to, length);
                System.arraycopy(chars, 5, chars, to, length);
                System.arraycopy(longs, 5, longs, to, length);
                for (int i = 0; i < 30; i++) {
                    int was = i >= to && i < to + length ? i - to + 5 : i;
                    right &= bytes[i] == (byte) was && chars[i] == (char) (was + 1000) && longs[i] == was * 0x100000001L;
                }
            }
        }
        System.out.println(right); // expect: true
    }

    void cloning() throws Exception {
        Point original = new Point();
        synchronized (original) {
            Point copy = original.copy();
            System.out.println(copy.small + " " + copy.large + " " + copy.name); // expect: -3 1099511627776 point
            System.out.println(Thread.holdsLock(copy)); // expect: false
        }
        Object[] strings = (Object[]) new String[] {"kept"}.clone();
        copy(new Object[] {this}, 0, strings, 0, 1); // expect: ArrayStoreException [kept]
        try {
            clone();
        } catch (CloneNotSupportedException e) {
            System.out.println(e.getMessage()); // expect: CopyingAndCloning
        }
        try {
            new TwinLoader().copy();
        } catch (CloneNotSupportedException e) {
            System.out.println(e.getMessage()); // expect: CopyingAndCloning$TwinLoader
        }
        // The copy of a new thread can run; that of a running one is not alive.
        Thread twin = new Twin().copy();
        twin.start(); // expect: true false
        twin.join();
    }

    public static void main(String[] args) throws Exception {
        copying();
        overlapping();
        new CopyingAndCloning().cloning();
    }
}
