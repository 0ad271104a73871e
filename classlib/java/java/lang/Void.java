package java.lang;

/** Holds the class that stands for {@code void}. */
public final class Void {
    public static final Class TYPE = Class.getPrimitiveClass("void");

    private Void() {}
}
