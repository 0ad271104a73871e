package java.net;

/** A peer refused a connection. */
public class ConnectException extends SocketException {
    public ConnectException() {}

    public ConnectException(String message) { super(message); }
}
