package java.util.logging;

import java.util.ArrayList;
import java.util.MissingResourceException;
import java.util.ResourceBundle;

/**
 * A named channel for messages. Loggers form a tree by the dots in their names under the root logger "", which the
 * configuration gives its handlers; a record that passes a logger's level and filter goes to its handlers, and to
 * those of its parents while each lets it.
 */
public class Logger {
    private static final int OFF = Level.OFF.intValue();

    public static final Logger global = new Logger("global", null);

    private final String name;
    private final String resourceBundleName;
    private ResourceBundle catalog;
    private final ArrayList handlers = new ArrayList();
    private boolean useParentHandlers = true;
    private Filter filter;
    private Level level;
    private Logger parent;
    final ArrayList children = new ArrayList();
    private boolean anonymous;

    protected Logger(String name, String resourceBundleName) {
        this.name = name;
        this.resourceBundleName = resourceBundleName;
        if (resourceBundleName != null) catalog = findBundle(resourceBundleName);
    }

    private static ResourceBundle findBundle(String bundleName) {
        try {
            return ResourceBundle.getBundle(bundleName);
        } catch (MissingResourceException e) {
            ClassLoader context = Thread.currentThread().getContextClassLoader();
            if (context == null) context = ClassLoader.getSystemClassLoader();
            try {
                return ResourceBundle.getBundle(bundleName, java.util.Locale.getDefault(), context);
            } catch (MissingResourceException again) {
                throw new MissingResourceException("Can't find " + bundleName + " bundle", bundleName, "");
            }
        }
    }

    public static synchronized Logger getLogger(String name) {
        LogManager manager = LogManager.getLogManager();
        Logger logger = manager.getLogger(name);
        if (logger == null) {
            logger = new Logger(name, null);
            manager.addLogger(logger);
            logger = manager.getLogger(name);
        }
        return logger;
    }

    public static synchronized Logger getLogger(String name, String resourceBundleName) {
        Logger logger = getLogger(name);
        if (resourceBundleName == null) return logger;
        String existing = logger.getResourceBundleName();
        if (existing == null) {
            Logger named = new Logger(name, resourceBundleName);
            named.copyFrom(logger);
            LogManager.getLogManager().replaceLogger(logger, named);
            return named;
        }
        if (!existing.equals(resourceBundleName)) {
            throw new IllegalArgumentException(existing + " != " + resourceBundleName);
        }
        return logger;
    }

    private void copyFrom(Logger other) {
        handlers.addAll(other.handlers);
        useParentHandlers = other.useParentHandlers;
        filter = other.filter;
        level = other.level;
    }

    public static synchronized Logger getAnonymousLogger() { return getAnonymousLogger(null); }

    /** A logger of no name, under the root, that the configuration leaves alone and anyone may change. */
    public static synchronized Logger getAnonymousLogger(String resourceBundleName) {
        Logger logger = new Logger(null, resourceBundleName);
        logger.anonymous = true;
        logger.parent = LogManager.getLogManager().getLogger("");
        return logger;
    }

    public ResourceBundle getResourceBundle() { return catalog; }

    public String getResourceBundleName() { return resourceBundleName; }

    public void setFilter(Filter newFilter) throws SecurityException {
        checkAccess();
        filter = newFilter;
    }

    public Filter getFilter() { return filter; }

    public void log(LogRecord record) {
        if (record.getLevel().intValue() < effectiveLevel() || effectiveLevel() == OFF) return;
        if (filter != null && !filter.isLoggable(record)) return;
        for (Logger logger = this; logger != null; logger = logger.getParent()) {
            Handler[] targets = logger.getHandlers();
            for (int i = 0; i < targets.length; i++) targets[i].publish(record);
            if (!logger.getUseParentHandlers()) break;
        }
    }

    private void doLog(LogRecord record) {
        record.setLoggerName(name);
        if (catalog != null) {
            record.setResourceBundleName(resourceBundleName);
            record.setResourceBundle(catalog);
        }
        log(record);
    }

    public void log(Level level, String msg) {
        if (!isLoggable(level)) return;
        doLog(new LogRecord(level, msg));
    }

    public void log(Level level, String msg, Object param1) {
        if (!isLoggable(level)) return;
        LogRecord record = new LogRecord(level, msg);
        record.setParameters(new Object[] {param1});
        doLog(record);
    }

    public void log(Level level, String msg, Object[] params) {
        if (!isLoggable(level)) return;
        LogRecord record = new LogRecord(level, msg);
        record.setParameters(params);
        doLog(record);
    }

    public void log(Level level, String msg, Throwable thrown) {
        if (!isLoggable(level)) return;
        LogRecord record = new LogRecord(level, msg);
        record.setThrown(thrown);
        doLog(record);
    }

    private LogRecord sourced(Level level, String sourceClass, String sourceMethod, String msg) {
        LogRecord record = new LogRecord(level, msg);
        record.setSourceClassName(sourceClass);
        record.setSourceMethodName(sourceMethod);
        return record;
    }

    public void logp(Level level, String sourceClass, String sourceMethod, String msg) {
        if (!isLoggable(level)) return;
        doLog(sourced(level, sourceClass, sourceMethod, msg));
    }

    public void logp(Level level, String sourceClass, String sourceMethod, String msg, Object param1) {
        logp(level, sourceClass, sourceMethod, msg, new Object[] {param1});
    }

    public void logp(Level level, String sourceClass, String sourceMethod, String msg, Object[] params) {
        if (!isLoggable(level)) return;
        LogRecord record = sourced(level, sourceClass, sourceMethod, msg);
        record.setParameters(params);
        doLog(record);
    }

    public void logp(Level level, String sourceClass, String sourceMethod, String msg, Throwable thrown) {
        if (!isLoggable(level)) return;
        LogRecord record = sourced(level, sourceClass, sourceMethod, msg);
        record.setThrown(thrown);
        doLog(record);
    }

    /** With the named bundle in place of the logger's. */
    private void doLog(LogRecord record, String bundleName) {
        record.setLoggerName(name);
        if (bundleName != null) {
            record.setResourceBundleName(bundleName);
            try {
                record.setResourceBundle(findBundle(bundleName));
            } catch (MissingResourceException e) {
            }
        }
        log(record);
    }

    public void logrb(Level level, String sourceClass, String sourceMethod, String bundleName, String msg) {
        if (!isLoggable(level)) return;
        doLog(sourced(level, sourceClass, sourceMethod, msg), bundleName);
    }

    public void logrb(Level level, String sourceClass, String sourceMethod, String bundleName, String msg, Object param1) {
        logrb(level, sourceClass, sourceMethod, bundleName, msg, new Object[] {param1});
    }

    public void logrb(Level level, String sourceClass, String sourceMethod, String bundleName, String msg, Object[] params) {
        if (!isLoggable(level)) return;
        LogRecord record = sourced(level, sourceClass, sourceMethod, msg);
        record.setParameters(params);
        doLog(record, bundleName);
    }

    public void logrb(Level level, String sourceClass, String sourceMethod, String bundleName, String msg, Throwable thrown) {
        if (!isLoggable(level)) return;
        LogRecord record = sourced(level, sourceClass, sourceMethod, msg);
        record.setThrown(thrown);
        doLog(record, bundleName);
    }

    public void entering(String sourceClass, String sourceMethod) { logp(Level.FINER, sourceClass, sourceMethod, "ENTRY"); }

    public void entering(String sourceClass, String sourceMethod, Object param1) {
        logp(Level.FINER, sourceClass, sourceMethod, "ENTRY {0}", param1);
    }

    public void entering(String sourceClass, String sourceMethod, Object[] params) {
        if (!isLoggable(Level.FINER)) return;
        StringBuffer msg = new StringBuffer("ENTRY");
        for (int i = 0; params != null && i < params.length; i++) msg.append(" {").append(i).append('}');
        logp(Level.FINER, sourceClass, sourceMethod, msg.toString(), params);
    }

    public void exiting(String sourceClass, String sourceMethod) { logp(Level.FINER, sourceClass, sourceMethod, "RETURN"); }

    public void exiting(String sourceClass, String sourceMethod, Object result) {
        logp(Level.FINER, sourceClass, sourceMethod, "RETURN {0}", result);
    }

    public void throwing(String sourceClass, String sourceMethod, Throwable thrown) {
        if (!isLoggable(Level.FINER)) return;
        LogRecord record = sourced(Level.FINER, sourceClass, sourceMethod, "THROW");
        record.setThrown(thrown);
        doLog(record);
    }

    public void severe(String msg) { log(Level.SEVERE, msg); }

    public void warning(String msg) { log(Level.WARNING, msg); }

    public void info(String msg) { log(Level.INFO, msg); }

    public void config(String msg) { log(Level.CONFIG, msg); }

    public void fine(String msg) { log(Level.FINE, msg); }

    public void finer(String msg) { log(Level.FINER, msg); }

    public void finest(String msg) { log(Level.FINEST, msg); }

    public void setLevel(Level newLevel) throws SecurityException {
        checkAccess();
        synchronized (LogManager.getLogManager()) {
            level = newLevel;
        }
    }

    public Level getLevel() { return level; }

    void setLevelQuietly(Level newLevel) {
        synchronized (LogManager.getLogManager()) {
            level = newLevel;
        }
    }

    /** The nearest level that this logger or an ancestor sets. */
    private int effectiveLevel() {
        synchronized (LogManager.getLogManager()) {
            for (Logger logger = this; logger != null; logger = logger.parent) {
                if (logger.level != null) return logger.level.intValue();
            }
        }
        return Level.INFO.intValue();
    }

    public boolean isLoggable(Level level) {
        int effective = effectiveLevel();
        return level.intValue() >= effective && effective != OFF;
    }

    public String getName() { return name; }

    public synchronized void addHandler(Handler handler) throws SecurityException {
        if (handler == null) throw new NullPointerException();
        checkAccess();
        handlers.add(handler);
    }

    public synchronized void removeHandler(Handler handler) throws SecurityException {
        checkAccess();
        if (handler != null) handlers.remove(handler);
    }

    public synchronized Handler[] getHandlers() {
        if (name != null && name.length() == 0) LogManager.getLogManager().initializeRootHandlers();
        return (Handler[]) handlers.toArray(new Handler[handlers.size()]);
    }

    public synchronized void setUseParentHandlers(boolean useParentHandlers) {
        checkAccess();
        this.useParentHandlers = useParentHandlers;
    }

    public synchronized boolean getUseParentHandlers() { return useParentHandlers; }

    public Logger getParent() {
        synchronized (LogManager.getLogManager()) {
            return parent;
        }
    }

    public void setParent(Logger parent) {
        if (parent == null) throw new NullPointerException();
        LogManager.getLogManager().checkAccess();
        setParentQuietly(parent);
    }

    void setParentQuietly(Logger newParent) {
        synchronized (LogManager.getLogManager()) {
            if (parent != null) parent.children.remove(this);
            parent = newParent;
            if (newParent != null) newParent.children.add(this);
        }
    }

    private void checkAccess() {
        if (!anonymous) LogManager.getLogManager().checkAccess();
    }
}
