package java.util;

/** A collection with the equality of sets. */
public abstract class AbstractSet extends AbstractCollection implements Set {
    protected AbstractSet() {}

    public boolean equals(Object other) {
        if (other == this) return true;
        try {
            return other instanceof Set && ((Set) other).size() == size() && containsAll((Set) other);
        } catch (ClassCastException foreignElement) {
            return false;
        } catch (NullPointerException foreignElement) {
            return false;
        }
    }

    public int hashCode() {
        int hash = 0;
        for (Iterator walk = iterator(); walk.hasNext();) hash += Elements.hash(walk.next());
        return hash;
    }

    public boolean removeAll(Collection elements) {
        if (size() <= elements.size()) return super.removeAll(elements);
        boolean changed = false;
        for (Iterator walk = elements.iterator(); walk.hasNext();) changed |= remove(walk.next());
        return changed;
    }
}
