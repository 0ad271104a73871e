package java.lang.ref;

/** A reference that is enqueued after its referent has been finalized, and never gives the referent out. */
public class PhantomReference extends Reference {
    public PhantomReference(Object referent, ReferenceQueue queue) { super(referent, queue); }

    public Object get() { return null; }
}
