package sun.reflect;

/** The collector ignores the field {@code base} here, which makes it the one place to keep a static field base. */
abstract class UnsafeStaticFieldAccessorImpl {
    protected Object base;
}
