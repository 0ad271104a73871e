// Which references a collection clears and hands over, and in what order.
//
// options: -Xgcthreads1 -XSoftRefThreshold3
// options: -Xgcthreads4 -XSoftRefThreshold3 -Xcompactgc
// stress: no
import java.lang.ref.*;

public class ReferenceKinds {
    static final ReferenceQueue weakQueue = new ReferenceQueue();
    static final ReferenceQueue phantomQueue = new ReferenceQueue();
    static Reference weak, weakToPart, phantom, soft, phantomToDeepPart;
    static Object resurrected;
    static int finalizations;

    static final class Phoenix {
        final Object[] part = {"feather"};
        Object[] deep;

        protected void finalize() {
            synchronized (ReferenceKinds.class) {
                finalizations++;
                resurrected = this;
                ReferenceKinds.class.notifyAll();
            }
        }
    }

    // Stacks are scanned conservatively, so whatever is meant to die is only ever touched by a thread that ends.
    abstract static class Briefly extends Thread {
        void perform() throws InterruptedException {
            start();
            join();
            Thread.sleep(20);
        }
    }

    static void create() {
        Phoenix phoenix = new Phoenix();
        weak = new WeakReference(phoenix, weakQueue);
        weakToPart = new WeakReference(phoenix.part);
        phantom = new PhantomReference(phoenix, phantomQueue);
        soft = new SoftReference(new int[10]);

        // A comb this long overflows the mark stack while the finalizable object is being traced.
        Object[] comb = {new Object()};
        phantomToDeepPart = new PhantomReference(comb[0], phantomQueue);
        for (int i = 0; i < 20000; i++) comb = new Object[] {new Object[1], comb, new Object[1]};
        phoenix.deep = comb;
    }

    public static void main(String[] args) throws Exception {
        new Briefly() { public void run() { create(); } }.perform();
        System.gc();
        System.out.println(weakQueue.remove() == weak && weak.get() == null);  // expect: true
        System.out.println(weakToPart.get());  // expect: null
        synchronized (ReferenceKinds.class) {
            while (finalizations == 0) ReferenceKinds.class.wait();
        }
        System.out.println(phantomQueue.remove(50));  // expect: null

        new Briefly() {
            public void run() {
                System.out.println(((Phoenix) resurrected).part[0]);  // expect: feather
                System.out.println(soft.get() != null);  // expect: true
                resurrected = null;
            }
        }.perform();

        int phantoms = 0;
        for (int round = 0; round < 5; round++) {
            System.gc();
            while (phantomQueue.remove(phantoms < 2 ? 500 : 1) != null) phantoms++;
        }
        System.out.println(phantoms);  // expect: 2
        System.out.println(finalizations);  // expect: 1
        System.out.println(soft.get());  // expect: null
    }
}
