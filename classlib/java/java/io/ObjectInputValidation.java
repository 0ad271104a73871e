package java.io;

/** Checks an object once the graph that holds it has been read back. */
public interface ObjectInputValidation {
    void validateObject() throws InvalidObjectException;
}
