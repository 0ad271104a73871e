package java.net;

/** A peer broke the rules of a protocol. */
public class ProtocolException extends java.io.IOException {
    public ProtocolException() {}

    public ProtocolException(String message) { super(message); }
}
