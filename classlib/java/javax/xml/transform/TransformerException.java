package javax.xml.transform;

/** A fault of a transformation, with where it lies and the exception that caused it. */
public class TransformerException extends Exception {
    private SourceLocator locator;
    private Throwable exception;

    public TransformerException(String message) { this(message, null, null); }

    public TransformerException(Throwable exception) { this(exception.toString(), null, exception); }

    public TransformerException(String message, Throwable exception) { this(message, null, exception); }

    public TransformerException(String message, SourceLocator locator) { this(message, locator, null); }

    public TransformerException(String message, SourceLocator locator, Throwable exception) {
        super(message == null || message.length() == 0 ? (exception == null ? "" : exception.toString()) : message);
        this.locator = locator;
        this.exception = exception;
    }

    public SourceLocator getLocator() { return locator; }

    public void setLocator(SourceLocator locator) { this.locator = locator; }

    public Throwable getException() { return exception; }

    public Throwable getCause() { return exception == this ? null : exception; }

    public synchronized Throwable initCause(Throwable cause) {
        if (exception != null) throw new IllegalStateException("Can't overwrite cause");
        if (cause == this) throw new IllegalArgumentException("Self-causation not permitted");
        exception = cause;
        return this;
    }

    /** The message, and where the fault lies if that is known. */
    public String getMessageAndLocation() {
        StringBuffer text = new StringBuffer(getMessage());
        String location = getLocationAsString();
        if (location != null) text.append("; ").append(location);
        return text.toString();
    }

    public String getLocationAsString() {
        if (locator == null) return null;
        StringBuffer text = new StringBuffer();
        if (locator.getPublicId() != null) text.append("; PublicID: ").append(locator.getPublicId());
        if (locator.getSystemId() != null) text.append("; SystemID: ").append(locator.getSystemId());
        if (locator.getLineNumber() != -1) text.append("; Line#: ").append(locator.getLineNumber());
        if (locator.getColumnNumber() != -1) text.append("; Column#: ").append(locator.getColumnNumber());
        return text.length() == 0 ? null : text.substring(2);
    }
}
