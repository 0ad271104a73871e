// A class that cannot be loaded for want of memory is loaded once there is memory again, and an object of it made.
//
// options: -Xmx16m
// options: -Xms16m -Xmx16m -Xloratio0.2 -Xloincr0.1
// env: KYX_HEAPDUMP_OUTOFMEMORY=FALSE
// env: KYX_JAVADUMP_OUTOFMEMORY=FALSE
// expect-error: JVMST109: Insufficient space in Javaheap to satisfy allocation request
public class LoadingWhenFull {
    static Object[] held = new Object[64];

    // Small pieces, so that hardly a word is left.
    static void fill() {
        try {
            for (int i = 0; ; i++) held[i % held.length] = new Object[] {held[i % held.length], new byte[400]};
        } catch (OutOfMemoryError expected) {
        }
    }

    static void release() {
        for (int i = 0; i < held.length; i++) held[i] = null;
    }

    // Loading the class asks this class's loader, which needs a string of the class's name. A catch must let go of
    // the pieces before it does anything else: even a string constant is only made when it is first used.
    static int useVector() {
        return new java.util.Vector(3).capacity();
    }

    public static void main(String[] args) {
        fill();
        int capacity;
        try {
            capacity = useVector();
        } catch (OutOfMemoryError expected) {
            release();
            capacity = 0;
        }
        release();
        System.out.println(capacity == 3 || capacity == 0);  // expect: true
        System.out.println(useVector());  // expect: 3
    }
}
