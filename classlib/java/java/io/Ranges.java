package java.io;

/** The check that every stream makes of the part of an array that it is given. */
final class Ranges {
    private Ranges() {}

    static void check(int start, int length, int size) {
        if ((start | length) < 0 || length > size - start) throw new IndexOutOfBoundsException();
    }
}
