/** Builds and drops binary trees while a larger one stays alive. */
public class Allocation {
    static class Tree {
        final Tree left, right;

        Tree(Tree left, Tree right) {
            this.left = left;
            this.right = right;
        }
    }

    static Tree build(int depth) {
        return depth == 0 ? new Tree(null, null) : new Tree(build(depth - 1), build(depth - 1));
    }

    static int count(Tree tree) {
        return tree.left == null ? 1 : 1 + count(tree.left) + count(tree.right);
    }

    public static void main(String[] args) {
        Tree kept = build(14);
        int sum = 0;
        for (int round = 0; round < 2000; round++) sum += count(build(10));
        System.out.println(sum + count(kept));
    }
}
