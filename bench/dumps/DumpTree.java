// Builds a tree of the given number of megabytes and asks for the dumps of an interrupt, whose handler then ends the
// program.
public class DumpTree {
    static final int NODE_BYTES = 24;

    DumpTree left, right;

    static DumpTree build(int nodes) {
        if (nodes == 0) return null;
        DumpTree tree = new DumpTree();
        tree.left = build(nodes / 2);
        tree.right = build((nodes - 1) / 2);
        return tree;
    }

    static DumpTree root;

    public static void main(String[] args) throws Exception {
        root = build((Integer.parseInt(args[0]) << 20) / NODE_BYTES);
        sun.misc.Signal.raise(new sun.misc.Signal("INT"));
        Thread.sleep(600000);
    }
}
