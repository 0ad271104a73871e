package java.util;

/** A vector whose last element is the top. */
public class Stack extends Vector {
    private static final long serialVersionUID = 1224463164541339165L;

    public Object push(Object element) {
        addElement(element);
        return element;
    }

    public synchronized Object pop() {
        if (elementCount == 0) throw new EmptyStackException();
        return take(elementCount - 1);
    }

    public synchronized Object peek() {
        if (elementCount == 0) throw new EmptyStackException();
        return elementData[elementCount - 1];
    }

    public boolean empty() { return elementCount == 0; }

    /** The distance from the top, which counts as 1; or -1. */
    public synchronized int search(Object element) {
        int index = lastIndexOf(element);
        return index < 0 ? -1 : elementCount - index;
    }
}
