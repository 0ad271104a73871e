package java.util;

/** A hash map that also keeps its entries in the order in which they were added, or last used. */
public class LinkedHashMap extends HashMap {
    static final class LinkedNode extends Node {
        LinkedNode older = this;
        LinkedNode newer = this;
    }

    /** Holds no entry; the eldest is next newer than it. */
    private transient LinkedNode ring = new LinkedNode();
    private boolean accessOrder;

    public LinkedHashMap() {}

    public LinkedHashMap(int capacity) { super(capacity); }

    public LinkedHashMap(int capacity, float loadFactor) { super(capacity, loadFactor); }

    public LinkedHashMap(int capacity, float loadFactor, boolean accessOrder) {
        super(capacity, loadFactor);
        this.accessOrder = accessOrder;
    }

    public LinkedHashMap(Map initial) {
        super(capacityFor(initial.size()));
        insertAll(initial);
    }

    public Object get(Object key) {
        Node node = find(key);
        if (node == null) return null;
        if (accessOrder) touch((LinkedNode) node);
        return node.value;
    }

    public Object put(Object key, Object value) {
        int oldSize = size;
        Object old = super.put(key, value);
        if (size == oldSize) {
            if (accessOrder) touch((LinkedNode) find(key));
        } else if (removeEldestEntry(ring.newer)) {
            unlink(ring.newer);
        }
        return old;
    }

    protected boolean removeEldestEntry(Map.Entry eldest) { return false; }

    private void touch(LinkedNode node) {
        leaveRing(node);
        joinRing(node);
        modCount++;
    }

    private void joinRing(LinkedNode node) {
        node.newer = ring;
        node.older = ring.older;
        ring.older.newer = node;
        ring.older = node;
    }

    private static void leaveRing(LinkedNode node) {
        node.older.newer = node.newer;
        node.newer.older = node.older;
    }

    Node insert(Object key, int hash) {
        LinkedNode node = new LinkedNode();
        link(node, key, hash);
        joinRing(node);
        return node;
    }

    void unlink(Node node) {
        super.unlink(node);
        leaveRing((LinkedNode) node);
    }

    void reset() {
        super.reset();
        ring = new LinkedNode();
    }

    Node successor(Node node) {
        LinkedNode newer = node == null ? ring.newer : ((LinkedNode) node).newer;
        return newer == ring ? null : newer;
    }

    private static final long serialVersionUID = 3801124242820219131L;

    void prepareForEntries() { ring = new LinkedNode(); }
}
