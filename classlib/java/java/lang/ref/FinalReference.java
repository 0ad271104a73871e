package java.lang.ref;

/** A reference that the collector hands over with its unreachable referent kept alive. */
class FinalReference extends Reference {
    FinalReference(Object referent, ReferenceQueue queue) { super(referent, queue); }
}
