/** A use that leaves about 50 MB of garbage behind, in objects of its own classes. */
public class Garbage {
    static final class Node {
        Node next;
        long a, b, c, d, e;
    }

    public static void leave() {
        Node list = null;
        for (int i = 0; i < 1000000; i++) {
            Node node = new Node();
            node.next = i % 100 == 0 ? null : list;
            list = node;
        }
    }
}
