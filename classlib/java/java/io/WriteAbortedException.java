package java.io;

/** Writing an object failed; what was stored in its place is the exception that stopped it. */
public class WriteAbortedException extends ObjectStreamException {
    public Exception detail;

    public WriteAbortedException(String message, Exception detail) {
        super(message);
        this.detail = detail;
    }

    public String getMessage() { return detail == null ? super.getMessage() : super.getMessage() + "; " + detail; }
}
