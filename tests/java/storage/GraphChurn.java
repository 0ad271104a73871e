// Threads rewire graphs whose every node can be checked, while collections of all kinds run and the heap is verified.
//
// options: -Xms2m -Xmx8m -Xgcthreads1
// options: -Xms7m -Xmx8m -Xgcthreads4 -Xcompactgc
// options: -Xms128m -Xmx128m -Xgcthreads3 -Xpartialcompactgc -Dcollections=12
// options: -Xresettable -Xms2m -Xmx8m -Xgcthreads1
// expect-error: Heap verification has found no errors
import java.lang.ref.WeakReference;
import java.util.Random;

public class GraphChurn extends Thread {
    static final int THREADS = 4;
    static final int NODES = 400;
    static final int PIN_SLOTS = 4;

    static native boolean verifyHeap();
    static native long collections();
    static native long pin(int[] array);
    static native int readPinned(long elements);
    static native void unpin(int[] array, long elements);

    static volatile boolean done;
    static volatile Throwable failure;

    static final class Node {
        final int id;
        final byte[] payload;  // of any length, so that objects end with every amount of slack
        final Node[] edges;
        final int[] edgeIds;
        final String label;
        Node self = this;
        int hash, edgesHash;
        boolean hashed;

        Node(int id, Random random) {
            this.id = id;
            payload = new byte[random.nextInt(50) == 0 ? random.nextInt(9000) : random.nextInt(40)];
            for (int i = 0; i < payload.length; i += 7) payload[i] = (byte) (id + i);
            edges = new Node[random.nextInt(5)];
            edgeIds = new int[edges.length];
            label = id % 16 == 0 ? ("node" + id % 512).intern() : null;
        }

        void link(int position, Node target) {
            edges[position] = target;
            edgeIds[position] = target.id;
        }

        void takeHashes() {
            if (hashed) return;
            hash = hashCode();
            edgesHash = edges.hashCode();
            hashed = true;
        }

        void check() {
            require(self == this, "self reference");
            for (int i = 0; i < payload.length; i += 7) require(payload[i] == (byte) (id + i), "payload");
            for (int i = 0; i < edges.length; i++) require((edges[i] == null ? 0 : edges[i].id) == edgeIds[i], "edge");
            require(!hashed || (hash == hashCode() && edgesHash == edges.hashCode()), "identity hash");
            require(edges.getClass() == Node[].class, "element class");
            require(label == null || label == ("node" + id % 512).intern(), "interned string");
        }
    }

    static void require(boolean holds, String what) {
        if (!holds) throw new Error("damaged: " + what);
    }

    // Shared, so that its locks are contended and its pins nest.
    static final int[][] sharedArrays = {{11}, {22}};

    final Random random;
    final Node[] nodes = new Node[NODES];
    final WeakReference[] watchers = new WeakReference[NODES];
    final int[][] pinned = new int[PIN_SLOTS][];
    final long[] pinnedElements = new long[PIN_SLOTS];
    int lastId;

    GraphChurn(int seed) {
        random = new Random(seed);
        for (int i = 0; i < NODES; i++) replace(i);
    }

    // The old node lets go of the others, or everything would stay reachable for ever.
    void replace(int slot) {
        Node old = nodes[slot];
        for (int i = 0; old != null && i < old.edges.length; i++) old.link(i, old);
        nodes[slot] = new Node(++lastId, random);
        watchers[slot] = new WeakReference(nodes[slot]);
    }

    void repin(int slot) {
        if (pinned[slot] != null) {
            require(readPinned(pinnedElements[slot]) == pinned[slot][0], "pinned array");
            unpin(pinned[slot], pinnedElements[slot]);
        }
        pinned[slot] = slot < sharedArrays.length ? sharedArrays[slot] : new int[] {lastId};
        pinnedElements[slot] = pin(pinned[slot]);
    }

    void step() throws InterruptedException {
        int slot = random.nextInt(NODES);
        Node node = nodes[slot];
        node.check();
        require(watchers[slot].get() == node, "weak reference to a live object");
        int choice = random.nextInt(100);
        if (choice < 50) {
            replace(slot);
        } else if (choice < 80 && node.edges.length > 0) {
            node.link(random.nextInt(node.edges.length), nodes[random.nextInt(NODES)]);
        } else if (choice < 92) {
            node.takeHashes();
        } else if (choice < 95) {
            repin(random.nextInt(PIN_SLOTS));
        } else if (choice < 99) {
            synchronized (sharedArrays[slot % 2]) {
                replace(slot);
            }
        } else {
            synchronized (node) {
                node.wait(0, 1);  // inflates the lock
            }
        }
    }

    public void run() {
        try {
            while (!done) step();
            for (int i = 0; i < NODES; i++) nodes[i].check();
        } catch (Throwable thrown) {
            failure = thrown;
        }
    }

    public static void main(String[] args) throws Throwable {
        System.loadLibrary("HeapProbe");
        long end = collections() + Integer.parseInt(System.getProperty("collections", "60"));
        Thread[] threads = new Thread[THREADS];
        for (int i = 0; i < THREADS; i++) (threads[i] = new GraphChurn(i)).start();

        // Both requests and failed allocations cause collections; a large array hastens the latter.
        int ballast = (int) (Runtime.getRuntime().totalMemory() / 16);
        int verifyEvery = Integer.getInteger("verifyEvery", 16).intValue();
        for (int round = 0; collections() < end && failure == null; round++) {
            Thread.sleep(1);
            if (round % 4 == 0) System.gc();
            if ((round - 1) % verifyEvery == 0) require(verifyHeap(), "heap");
            if (ballast < 1 << 20) require(new byte[ballast + round % 4096].length > 0, "ballast");
        }
        done = true;
        for (int i = 0; i < THREADS; i++) threads[i].join();
        if (failure != null) throw failure;
        require(verifyHeap(), "heap");
        System.out.println("intact");  // expect: intact
    }
}
