package java.util;

import java.io.Serializable;

/**
 * A sorted map in a binary tree in which the heights of a node's two subtrees differ by at most one. Nodes are
 * relinked, never overwritten, so an entry stays valid while others come and go.
 */
public class TreeMap extends AbstractMap implements SortedMap, Cloneable, Serializable {
    static final class Node extends MapEntry {
        Node left;
        Node right;
        Node parent;
        int height = 1;
    }

    /** Null for the natural order. */
    private final Comparator comparator;
    private transient Node root;
    private transient int size;
    /** Counts the changes of size, by which iterators notice that they are stale. */
    transient int modCount;

    public TreeMap() { comparator = null; }

    public TreeMap(Comparator comparator) { this.comparator = comparator; }

    public TreeMap(Map initial) {
        this();
        putAll(initial);
    }

    public TreeMap(SortedMap initial) {
        this(initial.comparator());
        putAll(initial);
    }

    public Comparator comparator() { return comparator; }

    public int size() { return size; }

    final int compare(Object a, Object b) {
        return comparator == null ? ((Comparable) a).compareTo(b) : comparator.compare(a, b);
    }

    // Searching

    private Node find(Object key) {
        Comparator order = comparator;
        Comparable natural = order == null ? (Comparable) key : null;
        Node node = root;
        while (node != null) {
            int side = order == null ? natural.compareTo(node.key) : order.compare(key, node.key);
            if (side == 0) break;
            node = side < 0 ? node.left : node.right;
        }
        return node;
    }

    /** The first node whose key is not less than the given one, or null. */
    final Node ceiling(Object key) {
        Node best = null;
        for (Node node = root; node != null;) {
            if (compare(key, node.key) <= 0) {
                best = node;
                node = node.left;
            } else {
                node = node.right;
            }
        }
        return best;
    }

    final Node firstNode() { return root == null ? null : leftmost(root); }

    private static Node leftmost(Node node) {
        while (node.left != null) node = node.left;
        return node;
    }

    static Node successor(Node node) {
        if (node.right != null) return leftmost(node.right);
        while (node.parent != null && node.parent.right == node) node = node.parent;
        return node.parent;
    }

    /** The node before the given one, or for null the last. */
    final Node predecessor(Node node) {
        Node below = node == null ? root : node.left;
        if (below != null) {
            while (below.right != null) below = below.right;
            return below;
        }
        if (node == null) return null;
        while (node.parent != null && node.parent.left == node) node = node.parent;
        return node.parent;
    }

    public boolean containsKey(Object key) { return find(key) != null; }

    public Object get(Object key) {
        Node node = find(key);
        return node == null ? null : node.value;
    }

    public Object firstKey() { return keyOf(firstNode()); }

    public Object lastKey() { return keyOf(predecessor(null)); }

    static Object keyOf(Node node) {
        if (node == null) throw new NoSuchElementException();
        return node.key;
    }

    // Changing

    public Object put(Object key, Object value) {
        Comparator order = comparator;
        Comparable natural = order == null && root != null ? (Comparable) key : null;
        Node parent = null;
        int side = 0;
        for (Node node = root; node != null; node = side < 0 ? node.left : node.right) {
            side = order == null ? natural.compareTo(node.key) : order.compare(key, node.key);
            if (side == 0) return node.setValue(value);
            parent = node;
        }
        Node added = new Node();
        added.key = key;
        added.value = value;
        added.parent = parent;
        if (parent == null) {
            root = added;
        } else if (side < 0) {
            parent.left = added;
        } else {
            parent.right = added;
        }
        size++;
        modCount++;
        rebalanceFrom(parent);
        return null;
    }

    public Object remove(Object key) {
        Node node = find(key);
        if (node == null) return null;
        unlink(node);
        return node.value;
    }

    final void unlink(Node node) {
        Node shortened = node.parent;
        if (node.left == null || node.right == null) {
            replace(node, node.left != null ? node.left : node.right);
        } else {
            Node heir = leftmost(node.right);
            shortened = heir.parent == node ? heir : heir.parent;
            replace(heir, heir.right);
            replace(node, heir);
            setLeft(heir, node.left);
            setRight(heir, node.right);
            heir.height = node.height;
        }
        size--;
        modCount++;
        rebalanceFrom(shortened);
    }

    public void clear() {
        root = null;
        size = 0;
        modCount++;
    }

    // Balancing

    /** Hangs {@code heir}, which may be null, where {@code node} hangs. */
    private void replace(Node node, Node heir) {
        Node parent = node.parent;
        if (heir != null) heir.parent = parent;
        if (parent == null) {
            root = heir;
        } else if (parent.left == node) {
            parent.left = heir;
        } else {
            parent.right = heir;
        }
    }

    private static void setLeft(Node parent, Node child) {
        parent.left = child;
        if (child != null) child.parent = parent;
    }

    private static void setRight(Node parent, Node child) {
        parent.right = child;
        if (child != null) child.parent = parent;
    }

    /** Recomputes a node's height, and answers by how much its right subtree is the higher. */
    private static int measure(Node node) {
        int left = node.left == null ? 0 : node.left.height;
        int right = node.right == null ? 0 : node.right.height;
        node.height = (left > right ? left : right) + 1;
        return right - left;
    }

    /** Rotates a node into its parent's place. */
    private Node lift(Node node) {
        Node parent = node.parent;
        replace(parent, node);
        if (parent.left == node) {
            setLeft(parent, node.right);
            setRight(node, parent);
        } else {
            setRight(parent, node.left);
            setLeft(node, parent);
        }
        measure(parent);
        measure(node);
        return node;
    }

    /** Works upwards until a subtree has kept its height. */
    private void rebalanceFrom(Node node) {
        for (; node != null; node = node.parent) {
            int oldHeight = node.height;
            int lean = measure(node);
            if (lean > 1) {
                node = lift(measure(node.right) < 0 ? lift(node.right.left) : node.right);
            } else if (lean < -1) {
                node = lift(measure(node.left) > 0 ? lift(node.left.right) : node.left);
            }
            if (node.height == oldHeight) return;
        }
    }

    // Views

    public Set entrySet() { return new EntryView(this); }

    Iterator walk(int part) { return new Walk(this, part, firstNode(), null); }

    public SortedMap subMap(Object from, Object to) { return new TreeRange(this).subMap(from, to); }

    public SortedMap headMap(Object to) { return new TreeRange(this).headMap(to); }

    public SortedMap tailMap(Object from) { return new TreeRange(this).tailMap(from); }

    public Object clone() {
        try {
            TreeMap copy = (TreeMap) super.clone();
            copy.root = copyOf(root);
            return copy;
        } catch (CloneNotSupportedException impossible) {
            throw new InternalError();
        }
    }

    private static Node copyOf(Node node) {
        if (node == null) return null;
        Node copy = new Node();
        copy.key = node.key;
        copy.value = node.value;
        copy.height = node.height;
        setLeft(copy, copyOf(node.left));
        setRight(copy, copyOf(node.right));
        return copy;
    }

    static final class Walk implements Iterator {
        private final TreeMap map;
        private final int part;
        private final Node end;
        private Node next;
        private Node current;
        private int expectedModCount;

        /** Stops before {@code end}; null runs to the last node. */
        Walk(TreeMap map, int part, Node first, Node end) {
            this.map = map;
            this.part = part;
            this.end = end;
            next = first;
            expectedModCount = map.modCount;
        }

        public boolean hasNext() { return next != end; }

        public Object next() {
            Node node = next;
            if (map.modCount != expectedModCount) throw new ConcurrentModificationException();
            if (node == end) throw new NoSuchElementException();
            current = node;
            next = successor(node);
            return part == KEYS ? node.key : part == VALUES ? node.value : node;
        }

        public void remove() {
            if (current == null) throw new IllegalStateException();
            if (map.modCount != expectedModCount) throw new ConcurrentModificationException();
            map.unlink(current);
            current = null;
            expectedModCount = map.modCount;
        }
    }

    private static final long serialVersionUID = 919286545866124006L;

    /** The stored form: the comparator, then the size and each key and value in order. */
    private void writeObject(java.io.ObjectOutputStream out) throws java.io.IOException {
        out.defaultWriteObject();
        out.writeInt(size);
        for (Iterator entries = entrySet().iterator(); entries.hasNext();) {
            Map.Entry entry = (Map.Entry) entries.next();
            out.writeObject(entry.getKey());
            out.writeObject(entry.getValue());
        }
    }

    private void readObject(java.io.ObjectInputStream in) throws java.io.IOException, ClassNotFoundException {
        in.defaultReadObject();
        int count = in.readInt();
        if (count < 0) throw new java.io.InvalidObjectException("negative size: " + count);
        for (int i = 0; i < count; i++) {
            Object key = in.readObject();
            put(key, in.readObject());
        }
    }
}
