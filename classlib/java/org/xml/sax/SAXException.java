package org.xml.sax;

/** A fault in parsing, or in a handler; it may wrap the exception that caused it. */
public class SAXException extends Exception {
    private final Exception exception;

    public SAXException() { this(null, null); }

    public SAXException(String message) { this(message, null); }

    public SAXException(Exception exception) { this(null, exception); }

    public SAXException(String message, Exception exception) {
        super(message);
        this.exception = exception;
    }

    /** The message given, or else that of the wrapped exception. */
    public String getMessage() {
        String message = super.getMessage();
        return message == null && exception != null ? exception.getMessage() : message;
    }

    public Exception getException() { return exception; }

    /** The wrapped exception, if there is one, speaks for this one. */
    public String toString() { return exception != null ? exception.toString() : super.toString(); }
}
