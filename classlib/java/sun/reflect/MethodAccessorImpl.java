package sun.reflect;

/** The machine passes over the frames of this class's subclasses when it looks for a caller. */
abstract class MethodAccessorImpl extends MagicAccessorImpl {}
