package java.util.logging;

import java.io.UnsupportedEncodingException;

/** Takes the records that loggers pass on and puts them somewhere, at its own level and through its own filter. */
public abstract class Handler {
    private static final int OFF = Level.OFF.intValue();

    private Formatter formatter;
    private Filter filter;
    private Level level = Level.ALL;
    private String encoding;
    private ErrorManager errorManager = new ErrorManager();

    protected Handler() {}

    public abstract void publish(LogRecord record);

    public abstract void flush();

    public abstract void close() throws SecurityException;

    public void setFormatter(Formatter newFormatter) throws SecurityException {
        LogManager.getLogManager().checkAccess();
        if (newFormatter == null) throw new NullPointerException();
        formatter = newFormatter;
    }

    public Formatter getFormatter() { return formatter; }

    public void setEncoding(String encoding) throws SecurityException, UnsupportedEncodingException {
        LogManager.getLogManager().checkAccess();
        if (encoding != null) "".getBytes(encoding);
        this.encoding = encoding;
    }

    public String getEncoding() { return encoding; }

    public void setFilter(Filter newFilter) throws SecurityException {
        LogManager.getLogManager().checkAccess();
        filter = newFilter;
    }

    public Filter getFilter() { return filter; }

    public void setErrorManager(ErrorManager em) {
        LogManager.getLogManager().checkAccess();
        if (em == null) throw new NullPointerException();
        errorManager = em;
    }

    public ErrorManager getErrorManager() {
        LogManager.getLogManager().checkAccess();
        return errorManager;
    }

    protected void reportError(String msg, Exception ex, int code) {
        try {
            errorManager.error(msg, ex, code);
        } catch (RuntimeException e) {
            System.err.println("Handler.reportError caught:");
            e.printStackTrace();
        }
    }

    public synchronized void setLevel(Level newLevel) throws SecurityException {
        if (newLevel == null) throw new NullPointerException();
        LogManager.getLogManager().checkAccess();
        level = newLevel;
    }

    public synchronized Level getLevel() { return level; }

    public boolean isLoggable(LogRecord record) {
        int levelValue = getLevel().intValue();
        if (record.getLevel().intValue() < levelValue || levelValue == OFF) return false;
        return filter == null || filter.isLoggable(record);
    }

    /** The handler's settings from the configuration: its class name followed by the setting's name. */
    void configure(Level defaultLevel, Formatter defaultFormatter) {
        LogManager manager = LogManager.getLogManager();
        String prefix = getClass().getName();
        level = manager.levelProperty(prefix + ".level", defaultLevel);
        filter = (Filter) manager.instanceProperty(prefix + ".filter", null);
        Object configured = manager.instanceProperty(prefix + ".formatter", null);
        formatter = configured instanceof Formatter ? (Formatter) configured : defaultFormatter;
        try {
            setEncodingQuietly(manager.getProperty(prefix + ".encoding"));
        } catch (UnsupportedEncodingException e) {
            encoding = null;
        }
    }

    void setEncodingQuietly(String encoding) throws UnsupportedEncodingException {
        if (encoding != null) "".getBytes(encoding);
        this.encoding = encoding;
    }
}
