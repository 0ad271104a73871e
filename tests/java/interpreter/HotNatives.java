/** Native methods outlast their invocation countdown when there is no compiler to ask. */
public class HotNatives {
    static native int customShape(Object unused, int left, int right);

    static native double otherShape(long whole, float fraction);

    static synchronized native long whileLocked(int value);

    public static void main(String[] args) {
        System.loadLibrary("HotNatives");
        long custom = 0, locked = 0;
        double other = 0;
        for (int i = 1; i <= 5000; i++) {
            custom += customShape(null, i, 1);
            other += otherShape(i, 0.5f);
            locked += whileLocked(i);
        }
        System.out.println(custom); // expect: 12497500
        System.out.println(other); // expect: 1.2505E7
        System.out.println(locked >> 32); // expect: 12502500
    }
}
