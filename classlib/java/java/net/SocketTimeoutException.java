package java.net;

/** A read or an accept waited longer than its socket allows. */
public class SocketTimeoutException extends java.io.InterruptedIOException {
    public SocketTimeoutException() {}

    public SocketTimeoutException(String message) { super(message); }
}
