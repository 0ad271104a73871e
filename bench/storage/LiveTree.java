// Collects a heap that holds a tree of the given number of megabytes, several times over.
public class LiveTree {
    static final int NODE_BYTES = 24;

    LiveTree left, right;

    static LiveTree build(int nodes) {
        if (nodes == 0) return null;
        LiveTree tree = new LiveTree();
        tree.left = build(nodes / 2);
        tree.right = build((nodes - 1) / 2);
        return tree;
    }

    static LiveTree root;

    public static void main(String[] args) {
        root = build((Integer.parseInt(args[0]) << 20) / NODE_BYTES);
        for (int i = 0; i < 7; i++) System.gc();
    }
}
