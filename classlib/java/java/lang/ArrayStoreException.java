package java.lang;

/** An object was stored into an array of an incompatible element type. */
public class ArrayStoreException extends RuntimeException {
    public ArrayStoreException() {}

    public ArrayStoreException(String message) { super(message); }
}
