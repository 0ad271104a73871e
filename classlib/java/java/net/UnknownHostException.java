package java.net;

/** A host's name could not be turned into an address. */
public class UnknownHostException extends java.io.IOException {
    public UnknownHostException() {}

    public UnknownHostException(String message) { super(message); }
}
