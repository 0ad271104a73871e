// Holds a tree of the given number of megabytes while a second thread allocates the given number of megabytes of
// garbage; prints the longest gap in milliseconds that the allocating thread saw between two of its steps.
public class PauseTimes {
    static final int NODE_BYTES = 24;
    static final int STEP_BYTES = 64 * 1024;

    PauseTimes left, right;

    static PauseTimes build(int nodes) {
        if (nodes == 0) return null;
        PauseTimes tree = new PauseTimes();
        tree.left = build(nodes / 2);
        tree.right = build((nodes - 1) / 2);
        return tree;
    }

    static int count(PauseTimes tree) { return tree == null ? 0 : 1 + count(tree.left) + count(tree.right); }

    static PauseTimes root;
    static long longestGap;
    static long checksum;

    public static void main(String[] args) throws InterruptedException {
        final int nodes = (Integer.parseInt(args[0]) << 20) / NODE_BYTES;
        final long garbage = (long) Integer.parseInt(args[1]) << 20;
        root = build(nodes);
        Thread allocator = new Thread() {
            public void run() {
                Object[] recent = new Object[64];
                long last = System.currentTimeMillis();
                for (long made = 0; made < garbage; made += STEP_BYTES) {
                    for (int i = 0; i < STEP_BYTES / 256; i++) recent[i % recent.length] = new byte[240];
                    long now = System.currentTimeMillis();
                    longestGap = Math.max(longestGap, now - last);
                    last = now;
                    checksum += ((byte[]) recent[made % 64 == 0 ? 0 : 1]).length;
                }
            }
        };
        allocator.start();
        allocator.join();
        if (count(root) != nodes) throw new Error("the tree lost nodes");
        System.out.println(longestGap);
    }
}
