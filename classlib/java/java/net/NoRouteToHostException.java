package java.net;

/** A peer could not be reached. */
public class NoRouteToHostException extends SocketException {
    public NoRouteToHostException() {}

    public NoRouteToHostException(String message) { super(message); }
}
