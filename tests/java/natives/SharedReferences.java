// Global and weak global references made and deleted by many threads at once, in an order of their own, while other
// threads fill the heap; arrays held pinned by native code across the collections that this causes. Each reference
// must still name its object, the space of the deleted ones must be used again, and writes through a pinned array
// must reach Java.
// options: -Xmx8m
// options: -Xmx8m -Xcheck:jni
public class SharedReferences {
    static final int THREADS = 6;
    static volatile boolean stop;

    /** Makes and deletes `rounds` times `count` references to the objects; answers how many named the wrong object. */
    static native int churn(Object[] objects, int rounds);
    /** Writes through the array's elements, held for `rounds` pauses, and releases them: answers the pauses made. */
    static native int writePinned(int[] array, int rounds);

    public static void main(String[] args) throws Exception {
        System.loadLibrary("SharedReferences");
        Thread filler = new Thread() {
            public void run() {
                Object[] kept = new Object[32];
                for (int i = 0; !stop; i++) kept[i & 31] = new int[i & 1023];
            }
        };
        filler.start();
        final int[] wrong = new int[THREADS];
        final int[][] arrays = new int[THREADS][];
        Thread[] threads = new Thread[THREADS];
        for (int t = 0; t < THREADS; t++) {
            final int index = t;
            threads[t] = new Thread() {
                public void run() {
                    Object[] objects = new Object[500];
                    for (int i = 0; i < objects.length; i++) objects[i] = new StringBuffer("object " + i);
                    wrong[index] = churn(objects, 40);
                    arrays[index] = new int[1000];
                    writePinned(arrays[index], 20);
                }
            };
            threads[t].start();
        }
        for (int t = 0; t < THREADS; t++) threads[t].join();
        stop = true;
        filler.join();
        int bad = 0, unwritten = 0;
        for (int t = 0; t < THREADS; t++) {
            bad += wrong[t];
            for (int i = 0; i < arrays[t].length; i++) if (arrays[t][i] != i * 7) unwritten++;
        }
        System.out.println("references that named another object: " + bad); // expect: references that named another object: 0
        System.out.println("elements that did not reach Java: " + unwritten); // expect: elements that did not reach Java: 0
    }
}
