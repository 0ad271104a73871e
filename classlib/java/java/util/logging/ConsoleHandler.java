package java.util.logging;

/** Writes records to the standard error stream, each as it comes; closing it only flushes. */
public class ConsoleHandler extends StreamHandler {
    public ConsoleHandler() {
        configure(Level.INFO, new SimpleFormatter());
        setOutputStream(System.err);
    }

    public void publish(LogRecord record) {
        super.publish(record);
        flush();
    }

    public void close() { flush(); }
}
