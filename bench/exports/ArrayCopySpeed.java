/** Prints the least time that a batch of one-megabyte copies takes with System.arraycopy, and then with memmove. */
public class ArrayCopySpeed {
    static final int SIZE = 1 << 20;
    static final int COPIES = 200;

    static native void memmove(byte[] source, byte[] target, int size);

    static native long nanoseconds();

    public static void main(String[] args) {
        System.loadLibrary("ArrayCopySpeed");
        byte[] source = new byte[SIZE], target = new byte[SIZE];
        long ours = Long.MAX_VALUE, plain = Long.MAX_VALUE;
        for (int round = 0; round < 10; round++) {
            long start = nanoseconds();
            for (int i = 0; i < COPIES; i++) System.arraycopy(source, 0, target, 0, SIZE);
            long middle = nanoseconds();
            for (int i = 0; i < COPIES; i++) memmove(source, target, SIZE);
            ours = Math.min(ours, middle - start);
            plain = Math.min(plain, nanoseconds() - middle);
        }
        System.out.println(ours + " " + plain);
    }
}
