package java.util.logging;

/** Keeps the latest records in a ring and hands them all to a target when one of the push level or above comes. */
public class MemoryHandler extends Handler {
    private Level pushLevel;
    private final int size;
    private final Handler target;
    private LogRecord[] buffer;
    private int start;
    private int count;

    public MemoryHandler() {
        configure(Level.ALL, null);
        LogManager manager = LogManager.getLogManager();
        String prefix = getClass().getName();
        pushLevel = manager.levelProperty(prefix + ".push", Level.SEVERE);
        int configured = 1000;
        try {
            String value = manager.getProperty(prefix + ".size");
            if (value != null) configured = Integer.parseInt(value.trim());
        } catch (NumberFormatException e) {
        }
        size = configured > 0 ? configured : 1000;
        Object configuredTarget = manager.instanceProperty(prefix + ".target", null);
        if (!(configuredTarget instanceof Handler)) throw new RuntimeException("MemoryHandler can't load handler \"" + manager.getProperty(prefix + ".target") + "\"");
        target = (Handler) configuredTarget;
        buffer = new LogRecord[size];
    }

    public MemoryHandler(Handler target, int size, Level pushLevel) {
        if (target == null || pushLevel == null) throw new NullPointerException();
        if (size <= 0) throw new IllegalArgumentException();
        configure(Level.ALL, null);
        this.target = target;
        this.size = size;
        this.pushLevel = pushLevel;
        buffer = new LogRecord[size];
    }

    public synchronized void publish(LogRecord record) {
        if (!isLoggable(record)) return;
        buffer[(start + count) % size] = record;
        if (count < size) count++;
        else start = (start + 1) % size;
        if (record.getLevel().intValue() >= pushLevel.intValue()) push();
    }

    public synchronized void push() {
        for (int i = 0; i < count; i++) target.publish(buffer[(start + i) % size]);
        start = 0;
        count = 0;
    }

    public void flush() { target.flush(); }

    public void close() throws SecurityException {
        target.close();
        setLevel(Level.OFF);
    }

    public void setPushLevel(Level newLevel) throws SecurityException {
        if (newLevel == null) throw new NullPointerException();
        LogManager.getLogManager().checkAccess();
        pushLevel = newLevel;
    }

    public synchronized Level getPushLevel() { return pushLevel; }

    public boolean isLoggable(LogRecord record) { return super.isLoggable(record); }
}
