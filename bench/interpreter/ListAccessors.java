/** A list of items, built once and walked again and again through getters, an iterator and an interface. */
public class ListAccessors {
    interface Weighed {
        int getWeight();
    }

    static class Item implements Weighed {
        private final int weight;
        private final boolean heavy;

        Item(int weight) {
            this.weight = weight;
            this.heavy = weight > 500;
        }

        public int getWeight() { return weight; }
        public boolean isHeavy() { return heavy; }
    }

    static class Node {
        private final Item item;
        private Node next;

        Node(Item item) {
            this.item = item;
        }

        public Item getItem() { return item; }
        public Node getNext() { return next; }
        public void setNext(Node next) { this.next = next; }
    }

    interface Cursor {
        boolean hasNext();
        Weighed next();
    }

    static class ItemList {
        private Node head;
        private Node tail;
        private int size;

        public Node getHead() { return head; }
        public int getSize() { return size; }

        public void add(Item item) {
            Node node = new Node(item);
            if (getHead() == null) {
                head = node;
            } else {
                tail.setNext(node);
            }
            tail = node;
            size++;
        }

        public Cursor cursor() {
            return new Cursor() {
                private Node current = getHead();

                public boolean hasNext() { return current != null; }

                public Weighed next() {
                    Item item = current.getItem();
                    current = current.getNext();
                    return item;
                }
            };
        }
    }

    static int heavyWeight(ItemList list) {
        int sum = 0;
        for (Node node = list.getHead(); node != null; node = node.getNext()) {
            if (node.getItem().isHeavy()) sum += node.getItem().getWeight();
        }
        return sum;
    }

    static int totalWeight(ItemList list) {
        int sum = 0;
        for (Cursor cursor = list.cursor(); cursor.hasNext();) sum += cursor.next().getWeight();
        return sum;
    }

    public static void main(String[] args) {
        ItemList list = new ItemList();
        for (int i = 0; i < 20000; i++) list.add(new Item(i * 7919 % 1000));
        int checksum = list.getSize();
        for (int walk = 0; walk < 150; walk++) {
            checksum = (checksum + heavyWeight(list) + walk) % 1000003;
            checksum = (checksum + totalWeight(list)) % 1000003;
        }
        System.out.println(checksum);
    }
}
