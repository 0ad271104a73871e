// Threads keep moving the nodes of a checksummed graph from chain to chain while concurrent marking runs, so that many
// nodes are reachable only through a reference that was stored after its holder had been traced.
//
// options: -Xgcpolicy:optavgpause -verbose:Xgccon -Xmx48m -Dmegabytes=12 -Dseconds=4
// options: -Xconcurrentlevel1 -Xconcurrentbackground0 -verbose:Xgccon -Xmx48m -Dmegabytes=12 -Dseconds=4 -Xgcthreads1
// options: -Xconcurrentlevel5 -Xconcurrentbackground3 -verbose:Xgccon -Xmx48m -Dmegabytes=12 -Dseconds=4 -Xgcthreads4
// stress: without -Xms1m -Xmaxe1m -Xms160m -Xmx160m -Xpartialcompactgc -Xgcpolicy:optavgpause -Xconcurrentlevel1 -Xconcurrentlevel10 -Xconcurrentbackground0 -Xconcurrentbackground3
// expect-error: <CONCURRENT GC Free=
// expect-error: Concurrent collection
// expect-error: Bytes Traced
// expect-error: Heap verification has found no errors
import java.util.Random;

public class ConcurrentGraph extends Thread {
    static final int THREADS = 4;
    static final int CHAINS = 1024;
    static final int PAYLOAD = 200;

    static native boolean verifyHeap();

    static volatile boolean done;
    static volatile Throwable failure;

    static final class Node {
        final int value;
        final byte[] payload;
        Node next;
        Object[] extra;  // now and then a new array that only this node refers to

        Node(int value, Random random) {
            this.value = value;
            payload = new byte[PAYLOAD + random.nextInt(PAYLOAD)];
            for (int i = 0; i < payload.length; i += 13) payload[i] = (byte) (value + i);
        }

        void check() {
            for (int i = 0; i < payload.length; i += 13) require(payload[i] == (byte) (value + i), "payload");
            require(extra == null || ((int[]) extra[0])[0] == value, "extra");
        }
    }

    static void require(boolean holds, String what) {
        if (!holds) throw new Error("damaged: " + what);
    }

    final Random random;
    final Node[] heads = new Node[CHAINS];
    final long expectedSum;
    final int expectedCount;

    ConcurrentGraph(int seed, int nodes) {
        random = new Random(seed);
        long sum = 0;
        for (int i = 0; i < nodes; i++) {
            Node node = new Node(random.nextInt(1 << 20), random);
            sum += node.value;
            int chain = random.nextInt(CHAINS);
            node.next = heads[chain];
            heads[chain] = node;
        }
        expectedSum = sum;
        expectedCount = nodes;
    }

    // Takes a node out of one chain and puts it deep into another, so that only an old node refers to it.
    void move() {
        int from = random.nextInt(CHAINS);
        Node taken = heads[from];
        if (taken == null) return;
        heads[from] = taken.next;
        Node holder = heads[random.nextInt(CHAINS)];
        if (holder == null || holder == taken) {
            taken.next = heads[from];
            heads[from] = taken;
            return;
        }
        for (int depth = random.nextInt(8); depth > 0 && holder.next != null; depth--) holder = holder.next;
        taken.next = holder.next;
        holder.next = taken;
    }

    // Replaces a node by a copy, which leaves garbage behind and makes the new node reachable through old ones only.
    void renew() {
        int chain = random.nextInt(CHAINS);
        Node previous = heads[chain];
        if (previous == null || previous.next == null) return;
        Node old = previous.next;
        Node copy = new Node(old.value, random);
        copy.next = old.next;
        if (random.nextInt(4) == 0) previous.extra = new Object[] {new int[] {previous.value}, new int[random.nextInt(64)]};
        previous.next = copy;
    }

    void verify() {
        long sum = 0;
        int count = 0;
        for (int chain = 0; chain < CHAINS; chain++) {
            for (Node node = heads[chain]; node != null; node = node.next) {
                node.check();
                sum += node.value;
                count++;
            }
        }
        require(count == expectedCount, "node count");
        require(sum == expectedSum, "checksum");
    }

    public void run() {
        try {
            for (int round = 0; !done; round++) {
                int choice = random.nextInt(10);
                if (choice < 6) {
                    move();
                } else {
                    renew();
                }
                if (round % 200000 == 0) verify();
                if (round % 1000 == 0) Thread.sleep(1);  // time for the background threads, as a program leaves
            }
            verify();
        } catch (Throwable thrown) {
            failure = thrown;
        }
    }

    // Allocates slowly, half as much again as the heap holds: a cycle starts on the way and ends by tracing, not by a
    // failed allocation. The amount is counted rather than the time, since a loaded machine sleeps longer and would
    // allocate too little for any cycle to start.
    static void trickle() throws InterruptedException {
        final int bytesPerRound = 64 * (240 + 16);
        for (long left = Runtime.getRuntime().totalMemory() * 3 / 2; left > 0; left -= bytesPerRound) {
            Object[] garbage = new Object[64];
            for (int i = 0; i < garbage.length; i++) garbage[i] = new byte[240];
            Thread.sleep(1);
        }
    }

    public static void main(String[] args) throws Throwable {
        System.loadLibrary("HeapProbe");
        int megabytes = Integer.getInteger("megabytes", 12).intValue();
        long end = System.currentTimeMillis() + 1000L * Integer.getInteger("seconds", 6).intValue();
        int nodesPerThread = (megabytes << 20) / THREADS / (PAYLOAD * 3 / 2 + 40);
        Thread[] threads = new Thread[THREADS];
        for (int i = 0; i < THREADS; i++) threads[i] = new ConcurrentGraph(i, nodesPerThread);
        for (int i = 0; i < THREADS; i++) threads[i].start();
        for (int round = 0; System.currentTimeMillis() < end && failure == null; round++) {
            Thread.sleep(100);
            if (round % 10 == 9) require(verifyHeap(), "heap");
        }
        done = true;
        for (int i = 0; i < THREADS; i++) threads[i].join();
        if (failure != null) throw failure;
        trickle();
        require(verifyHeap(), "heap");
        System.out.println("intact");  // expect: intact
    }
}
