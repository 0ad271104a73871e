package java.lang.ref;

/** A reference that is cleared when memory is short or its referent has long gone unused. */
public class SoftReference extends Reference {
    /** The collector counts its collections here. */
    private static long clock;

    /** The clock at the last use. The collector reads it by position. */
    private long timestamp;

    public SoftReference(Object referent) { this(referent, null); }

    public SoftReference(Object referent, ReferenceQueue queue) {
        super(referent, queue);
        timestamp = clock;
    }

    public Object get() {
        timestamp = clock;
        return referent;
    }
}
