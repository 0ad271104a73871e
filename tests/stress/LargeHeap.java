// A heap that is larger than the largest chunk is filled, thinned out, compacted, emptied and filled again.
//
// options: -Xmx1536m
// options: -Xms1536m -Xmx1536m -Xgcthreads1
// env: KYX_HEAPDUMP_OUTOFMEMORY=FALSE
// env: KYX_JAVADUMP_OUTOFMEMORY=FALSE
// expect-error: JVMST109
public class LargeHeap {
    static final int PIECE = 16 * 1024;  // ints

    static int[][] pieces = new int[30000][];

    static int fill() {
        int count = 0;
        try {
            for (; ; count++) {
                pieces[count] = new int[PIECE - count % 100];
                pieces[count][PIECE / 2] = count;
            }
        } catch (OutOfMemoryError expected) {
            return count;
        }
    }

    static boolean isIntact() {
        for (int i = 0; i < pieces.length; i++) {
            if (pieces[i] != null && pieces[i][PIECE / 2] != i) return false;
        }
        return true;
    }

    public static void main(String[] args) {
        System.out.println(fill() * 4L * PIECE > 1500 << 20);  // expect: true

        for (int i = 0; i < pieces.length; i += 2) pieces[i] = null;
        System.out.println(new long[50000000].length);  // expect: 50000000
        System.out.println(isIntact());  // expect: true

        java.util.Arrays.fill(pieces, null);
        System.gc();
        System.out.println(Runtime.getRuntime().freeMemory() > 1000 << 20);  // expect: true
        System.out.println(fill() * 4L * PIECE > 1000 << 20 && isIntact());  // expect: true
    }
}
