package sun.nio.ch;

/** A buffer whose bytes lie outside the heap. */
public interface DirectBuffer {
    long address();
}
