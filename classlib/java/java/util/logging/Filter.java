package java.util.logging;

/** Decides, beyond the levels, which records a logger or handler passes on. */
public interface Filter {
    boolean isLoggable(LogRecord record);
}
