package java.net;

/** A socket could not be made or used. */
public class SocketException extends java.io.IOException {
    public SocketException() {}

    public SocketException(String message) { super(message); }
}
