package javax.xml.parsers;

/** The factory of a parser cannot be found or made. */
public class FactoryConfigurationError extends Error {
    private final Exception exception;

    public FactoryConfigurationError() { this(null, null); }

    public FactoryConfigurationError(String message) { this(null, message); }

    public FactoryConfigurationError(Exception exception) { this(exception, null); }

    public FactoryConfigurationError(Exception exception, String message) {
        super(message);
        this.exception = exception;
    }

    /** The message given, or else that of the exception that caused this error. */
    public String getMessage() {
        String message = super.getMessage();
        return message == null && exception != null ? exception.getMessage() : message;
    }

    public Exception getException() { return exception; }
}
