// Every way of asking for too much ends in an OutOfMemoryError that the program survives.
//
// options: -Xmx16m
// options: -Xms16m -Xmx16m -Xgcthreads1 -Xloratio0.2 -Xloincr0.1
// env: KYX_HEAPDUMP_OUTOFMEMORY=FALSE
// env: KYX_JAVADUMP_OUTOFMEMORY=FALSE
// expect-error: JVMST100: Unable to allocate an array object, Array element exceedes Kyx JDK limit of 268435455 elements
// expect-error: FullHeap.main
// expect-error: JVMST106: Unable to allocate a object, Object size is bigger than 1073741816 bytes
// expect-error: JVMST109: Insufficient space in Javaheap to satisfy allocation request
import java.lang.ref.SoftReference;

public class FullHeap {
    static final int MEGABYTE = 1 << 20;

    static Object[] held = new Object[64];

    // The megabytes that fitted. Each link of a chain would keep the rest alive if a stack word still pointed at it.
    static int fill(int pieceSize) {
        int bytes = 0;
        try {
            for (int i = 0; ; i++, bytes += pieceSize) {
                held[i % held.length] = new Object[] {held[i % held.length], new byte[pieceSize]};
            }
        } catch (OutOfMemoryError expected) {
            release();
            return bytes / MEGABYTE;
        }
    }

    // The pieces are let go by this class itself. A catch that began by using another class would have to load that
    // class, through a loader that wants a string of its name, while the heap is still full.
    static void release() {
        for (int i = 0; i < held.length; i++) held[i] = null;
    }

    // Threads never move, so they come from areas of their own, which run out too. A thread that was made stays in
    // its group until it ends, so this comes last.
    static int fillWithThreads() {
        int count = 0;
        try {
            for (; ; count++) held[count % held.length] = new Object[] {held[count % held.length], new Thread()};
        } catch (OutOfMemoryError expected) {
            release();
            return count;
        }
    }

    public static void main(String[] args) {
        try {
            held[0] = new byte[268435456];
        } catch (OutOfMemoryError expected) {
            System.out.println("too long");  // expect: too long
        }
        try {
            held[0] = new long[200000000];
        } catch (OutOfMemoryError expected) {
            System.out.println("too large");  // expect: too large
        }
        try {
            held[0] = new long[268435455];
        } catch (OutOfMemoryError expected) {
            System.out.println("too large for an int");  // expect: too large for an int
        }

        // Small pieces first, which leave the least space in the heap while the first catch runs.
        System.out.println(fill(400) >= 10);  // expect: true
        System.out.println(fill(MEGABYTE) >= 12);  // expect: true
        System.out.println(fill(5000) >= 11);  // expect: true

        for (int i = 0; i < held.length; i++) held[i] = new SoftReference(new byte[MEGABYTE]);
        System.out.println("soft references yield");  // expect: soft references yield
        System.out.println(fillWithThreads() > 1000);  // expect: true
    }
}
