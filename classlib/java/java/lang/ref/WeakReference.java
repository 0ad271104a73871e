package java.lang.ref;

/** A reference that is cleared as soon as nothing stronger leads to its referent. */
public class WeakReference extends Reference {
    public WeakReference(Object referent) { super(referent, null); }

    public WeakReference(Object referent, ReferenceQueue queue) { super(referent, queue); }
}
