package sun.reflect;

/** The machine neither verifies nor access-checks the subclasses of this class, so it must never be public. */
class MagicAccessorImpl {}
