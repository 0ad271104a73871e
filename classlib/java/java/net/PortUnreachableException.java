package java.net;

/** A datagram's port was unreachable. */
public class PortUnreachableException extends SocketException {
    public PortUnreachableException() {}

    public PortUnreachableException(String message) { super(message); }
}
