package java.net;

/** The kind of connection cannot do what was asked of it, such as give output. */
public class UnknownServiceException extends java.io.IOException {
    public UnknownServiceException() {}

    public UnknownServiceException(String message) { super(message); }
}
