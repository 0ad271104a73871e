/** Evaluates an expression tree through an abstract method. */
public class VirtualDispatch {
    static abstract class Node {
        Node left, right;

        abstract int evaluate(int x);
    }

    static class Variable extends Node {
        int evaluate(int x) { return x; }
    }

    static class Sum extends Node {
        int evaluate(int x) { return left.evaluate(x) + right.evaluate(x); }
    }

    static class Difference extends Node {
        int evaluate(int x) { return left.evaluate(x + 1) - right.evaluate(x); }
    }

    static Node build(int depth, int seed) {
        if (depth == 0) return new Variable();
        Node node = seed % 3 == 0 ? (Node) new Difference() : new Sum();
        node.left = build(depth - 1, seed + 1);
        node.right = build(depth - 1, seed * 2);
        return node;
    }

    public static void main(String[] args) {
        Node tree = build(6, 1);
        int sum = 0;
        for (int i = 1; i <= 150000; i++) sum = (sum + 100000 + tree.evaluate(i % 100)) % 1000003;
        System.out.println(sum);
    }
}
