package java.util;

import java.io.ObjectOutputStream;
import java.io.ObjectInputStream;
import java.io.IOException;
import java.io.Serializable;

/** A list of linked nodes, which form a ring with one that holds no element. */
public class LinkedList extends AbstractSequentialList implements List, Cloneable, Serializable {
    transient Node ring = new Node();
    transient int size;

    static final class Node {
        Object element;
        Node next = this;
        Node previous = this;
    }

    public LinkedList() {}

    public LinkedList(Collection initial) { addAll(initial); }

    final void linkBefore(Node successor, Object element) {
        Node node = new Node();
        node.element = element;
        node.next = successor;
        node.previous = successor.previous;
        successor.previous.next = node;
        successor.previous = node;
        size++;
        modCount++;
    }

    final Object unlink(Node node) {
        if (node == ring) throw new NoSuchElementException();
        node.previous.next = node.next;
        node.next.previous = node.previous;
        size--;
        modCount++;
        return node.element;
    }

    /** The node at an index up to {@code highest}; the index {@code size} gives the ring's own. */
    private Node nodeAt(int index, int highest) {
        if (index < 0 || index > highest) throw Elements.badIndex(index, size);
        Node node = ring;
        if (index < size / 2) {
            for (; index >= 0; index--) node = node.next;
        } else {
            for (int steps = size - index; steps > 0; steps--) node = node.previous;
        }
        return node;
    }

    public int size() { return size; }

    public boolean isEmpty() { return size == 0; }

    public Object getFirst() {
        if (size == 0) throw new NoSuchElementException();
        return ring.next.element;
    }

    public Object getLast() {
        if (size == 0) throw new NoSuchElementException();
        return ring.previous.element;
    }

    public Object removeFirst() { return unlink(ring.next); }

    public Object removeLast() { return unlink(ring.previous); }

    public void addFirst(Object element) { linkBefore(ring.next, element); }

    public void addLast(Object element) { linkBefore(ring, element); }

    public boolean add(Object element) {
        linkBefore(ring, element);
        return true;
    }

    public boolean addAll(Collection elements) { return addAll(size, elements); }

    public Object get(int index) { return nodeAt(index, size - 1).element; }

    public void add(int index, Object element) { linkBefore(nodeAt(index, size), element); }

    public Object remove(int index) { return unlink(nodeAt(index, size - 1)); }

    public void clear() {
        ring = new Node();
        size = 0;
        modCount++;
    }

    public ListIterator listIterator(int index) { return new Walk(this, nodeAt(index, size), index); }

    public Object clone() {
        try {
            LinkedList copy = (LinkedList) super.clone();
            copy.ring = new Node();
            copy.size = 0;
            for (Node node = ring.next; node != ring; node = node.next) copy.linkBefore(copy.ring, node.element);
            return copy;
        } catch (CloneNotSupportedException impossible) {
            throw new InternalError();
        }
    }

    private static final class Walk implements ListIterator {
        private final LinkedList list;
        private Node next;
        private int nextIndex;
        /** The node that {@code set} and {@code remove} would affect, or null. */
        private Node current;
        private int expectedModCount;

        Walk(LinkedList list, Node next, int nextIndex) {
            this.list = list;
            this.next = next;
            this.nextIndex = nextIndex;
            expectedModCount = list.modCount;
        }

        private void checkFresh() {
            if (list.modCount != expectedModCount) throw new ConcurrentModificationException();
        }

        public boolean hasNext() { return nextIndex != list.size; }

        public Object next() {
            checkFresh();
            Node node = next;
            if (node == list.ring) throw new NoSuchElementException();
            current = node;
            next = node.next;
            nextIndex++;
            return node.element;
        }

        public boolean hasPrevious() { return nextIndex != 0; }

        public Object previous() {
            checkFresh();
            if (nextIndex == 0) throw new NoSuchElementException();
            current = next = next.previous;
            nextIndex--;
            return current.element;
        }

        public int nextIndex() { return nextIndex; }

        public int previousIndex() { return nextIndex - 1; }

        public void remove() {
            if (current == null) throw new IllegalStateException();
            checkFresh();
            if (current == next) {
                next = current.next;
            } else {
                nextIndex--;
            }
            list.unlink(current);
            current = null;
            expectedModCount = list.modCount;
        }

        public void set(Object element) {
            if (current == null) throw new IllegalStateException();
            checkFresh();
            current.element = element;
        }

        public void add(Object element) {
            checkFresh();
            list.linkBefore(next, element);
            nextIndex++;
            current = null;
            expectedModCount = list.modCount;
        }
    }

    private static final long serialVersionUID = 876323262645176354L;

    /** The stored form: the size, then the elements in order. */
    private void writeObject(ObjectOutputStream out) throws IOException {
        out.defaultWriteObject();
        out.writeInt(size);
        for (Node node = ring.next; node != ring; node = node.next) out.writeObject(node.element);
    }

    private void readObject(ObjectInputStream in) throws IOException, ClassNotFoundException {
        in.defaultReadObject();
        int count = in.readInt();
        if (count < 0) throw new java.io.InvalidObjectException("negative size: " + count);
        ring = new Node();
        size = 0;
        for (int i = 0; i < count; i++) addLast(in.readObject());
    }
}
