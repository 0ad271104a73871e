// Builds and checks many short-lived trees beside one that lives long.
public class BinaryTrees {
    final BinaryTrees left, right;

    BinaryTrees(BinaryTrees left, BinaryTrees right) {
        this.left = left;
        this.right = right;
    }

    static BinaryTrees build(int depth) {
        return depth == 0 ? new BinaryTrees(null, null) : new BinaryTrees(build(depth - 1), build(depth - 1));
    }

    int count() {
        return left == null ? 1 : 1 + left.count() + right.count();
    }

    public static void main(String[] args) {
        int deepest = Integer.parseInt(args[0]);
        BinaryTrees longLived = build(deepest);
        long nodes = 0;
        for (int depth = 4; depth <= deepest; depth += 2) {
            for (int i = 1 << (deepest - depth + 4); i > 0; i--) nodes += build(depth).count();
        }
        System.out.println(nodes + longLived.count());
    }
}
