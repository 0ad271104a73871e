// What a program can observe of an object stays the same when a compaction moves it.
//
// options: -Xcompactgc -verbose:gc
// stress: no
// expect-error: reason=7, used
// expect-error: Heap verification found the following errors:
// expect-error: contains an invalid reference in slot 0
public class Compaction {
    static native int disguisedAddress(Object object);
    static native void collectWhileThrowing();
    static native int newWeak(Object object);
    static native Object readWeak(int weak);
    static native boolean deleteWeak(int weak);
    static native boolean verifyDamaged(Object[] array);

    static final int COUNT = 600;

    static Object[] kept = new Object[COUNT];
    static Object[] spacers = new Object[COUNT];
    static int[] hashes = new int[COUNT];
    static int[] addresses = new int[COUNT];
    static int[] weaks = new int[COUNT];
    static int[] spacerWeaks = new int[COUNT];

    static final class Ring {
        Object next = this;
    }

    // Every kind ends both with and without a spare word for the hash.
    static Object make(int i) {
        int length = i / 4 % 9;
        switch (i % 4) {
            case 0:
                byte[] bytes = new byte[length];
                java.util.Arrays.fill(bytes, (byte) -1);
                return bytes;
            case 1:
                Object[] array = new Comparable[length][];
                java.util.Arrays.fill(array, new String[0]);
                return array;
            case 2:
                return length % 2 == 0 ? new Ring() : new Object();
            default:
                return ("text " + i).intern();
        }
    }

    static boolean isIntact(int i) {
        Object object = kept[i];
        if (System.identityHashCode(object) != hashes[i] || readWeak(weaks[i]) != object) return false;
        if (object instanceof byte[]) return java.util.Arrays.equals((byte[]) object, (byte[]) make(i));
        if (object instanceof Ring) return ((Ring) object).next == object;
        return object instanceof String ? object == make(i) : object.getClass() == make(i).getClass();
    }

    static void build() throws InterruptedException {
        for (int i = 0; i < COUNT; i++) {
            spacers[i] = new byte[i % 5 * 8];
            kept[i] = make(i);
            hashes[i] = System.identityHashCode(kept[i]);
            addresses[i] = disguisedAddress(kept[i]);
            weaks[i] = newWeak(kept[i]);
            spacerWeaks[i] = newWeak(spacers[i]);
            if (i % 50 == 0) inflate(kept[i]);
        }
    }

    static void inflate(Object object) throws InterruptedException {
        synchronized (object) {
            object.wait(1);
        }
    }

    public static void main(String[] args) throws Exception {
        System.loadLibrary("HeapProbe");
        build();
        synchronized (kept[100]) {
            for (int round = 0; round < 3; round++) {
                for (int i = round; i < COUNT; i += 3) spacers[i] = null;
                System.gc();
            }
            kept[100].notify();  // throws unless the lock is still held
        }

        int moved = 0, intact = 0, cleared = 0;
        for (int i = 0; i < COUNT; i++) {
            if (disguisedAddress(kept[i]) != addresses[i]) moved++;
            if (isIntact(i)) intact++;
            if (readWeak(spacerWeaks[i]) == null) cleared++;
            if (i % 50 == 0) inflate(kept[i]);
        }
        System.out.println(moved > COUNT / 2);  // expect: true
        System.out.println(intact);  // expect: 600
        System.out.println(cleared > COUNT - 10);  // expect: true
        System.out.println(deleteWeak(weaks[0]) + " " + deleteWeak(weaks[0]));  // expect: true false

        try {
            collectWhileThrowing();
        } catch (IllegalStateException thrown) {
            System.out.println(thrown.getMessage());  // expect: still pending
        }
        System.out.println(verifyDamaged(new Object[] {new long[8]}));  // expect: false
    }
}
