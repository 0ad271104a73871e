/**
 * Calls a method that is written in C, in native.c. Build the library into the current directory and run it with:
 *
 * <pre>
 * scripts/build
 * gcc -m32 -shared -fPIC -Ibuild/home/include examples/native.c -o libnative.so
 * LD_LIBRARY_PATH=. scripts/run examples/Native.java
 * </pre>
 */
public class Native {
    static {
        System.loadLibrary("native");
    }

    /** Adds the numbers up, and calls {@link #progress} after each. */
    private static native long sum(int[] numbers);

    private static void progress(long soFar) { System.out.println("so far: " + soFar); }

    public static void main(String[] args) { System.out.println("sum: " + sum(new int[] {3, 4, 5})); }
}
