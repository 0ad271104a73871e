/** A linked list walked again and again through its getters. */
public class ListWalk {
    static class Node {
        private final int value;
        private final Node next;

        Node(int value, Node next) {
            this.value = value;
            this.next = next;
        }

        int getValue() { return value; }
        Node getNext() { return next; }
    }

    public static void main(String[] args) {
        Node head = null;
        for (int i = 0; i < 1000; i++) head = new Node(i * 7 % 1000, head);
        int checksum = 0;
        for (int walk = 0; walk < 6000; walk++) {
            int sum = 0;
            for (Node node = head; node != null; node = node.getNext()) sum += node.getValue();
            checksum = (checksum + sum + walk) % 1000003;
        }
        System.out.println(checksum);
    }
}
