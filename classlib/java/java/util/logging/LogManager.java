package java.util.logging;

import java.beans.PropertyChangeListener;
import java.beans.PropertyChangeSupport;
import java.io.File;
import java.io.FileInputStream;
import java.io.IOException;
import java.io.InputStream;
import java.util.ArrayList;
import java.util.Collections;
import java.util.Enumeration;
import java.util.HashMap;
import java.util.Iterator;
import java.util.Map;
import java.util.Properties;
import java.util.StringTokenizer;

/**
 * The one registry of loggers and their configuration. The configuration is read at start from the class that
 * java.util.logging.config.class names, or else from the file that java.util.logging.config.file names, or else from
 * lib/logging.properties of the Java home; where none is there, the root logger writes INFO and above to the console.
 * "handlers" names the root logger's handlers, "NAME.level" a logger's level, and "config" classes to make.
 * At exit every handler is closed.
 */
public class LogManager {
    private static final LoggingPermission CONTROL = new LoggingPermission("control", null);
    private static LogManager manager;

    private Properties properties = new Properties();
    private final Map loggers = new HashMap();
    private final PropertyChangeSupport changes = new PropertyChangeSupport(LogManager.class);
    private Logger root;
    private boolean rootHandlersInitialized;

    protected LogManager() {}

    public static synchronized LogManager getLogManager() {
        if (manager != null) return manager;
        String className = System.getProperty("java.util.logging.manager");
        LogManager made = null;
        if (className != null) {
            try {
                made = (LogManager) ClassLoader.getSystemClassLoader().loadClass(className).newInstance();
            } catch (Exception e) {
                System.err.println("Could not load Logmanager \"" + className + "\"");
                e.printStackTrace();
            }
        }
        manager = made != null ? made : new LogManager();
        manager.root = new RootLogger();
        manager.addLogger(manager.root);
        manager.addLogger(Logger.global);
        try {
            manager.readConfiguration();
        } catch (Exception e) {
            System.err.println("Can't read the logging configuration: " + e);
        }
        Runtime.getRuntime().addShutdownHook(new Thread("Logging cleaner") {
            public void run() { manager.reset(); }
        });
        return manager;
    }

    private static final class RootLogger extends Logger {
        RootLogger() { super("", null); }
    }

    public void addPropertyChangeListener(PropertyChangeListener l) throws SecurityException {
        if (l == null) throw new NullPointerException();
        checkAccess();
        changes.addPropertyChangeListener(l);
    }

    public void removePropertyChangeListener(PropertyChangeListener l) throws SecurityException {
        checkAccess();
        changes.removePropertyChangeListener(l);
    }

    /** False if a logger of the name is there already. */
    public synchronized boolean addLogger(Logger logger) {
        String name = logger.getName();
        if (name == null) throw new NullPointerException();
        if (loggers.containsKey(name)) return false;
        loggers.put(name, logger);
        Level configured = levelProperty(name.length() == 0 ? ".level" : name + ".level", null);
        if (configured != null) logger.setLevelQuietly(configured);
        if (logger != root) logger.setParentQuietly(nearestAncestor(name));
        for (Iterator others = loggers.values().iterator(); others.hasNext();) {
            Logger other = (Logger) others.next();
            if (other == logger || other.getName().length() == 0) continue;
            if (other.getName().startsWith(name + ".") && isAncestorCloser(name, other)) other.setParentQuietly(logger);
        }
        return true;
    }

    private boolean isAncestorCloser(String name, Logger other) {
        Logger current = other.getParent();
        return current == null || current.getName().length() < name.length();
    }

    private Logger nearestAncestor(String name) {
        for (int dot = name.lastIndexOf('.'); dot > 0; dot = name.lastIndexOf('.', dot - 1)) {
            Logger ancestor = (Logger) loggers.get(name.substring(0, dot));
            if (ancestor != null) return ancestor;
        }
        return root;
    }

    synchronized void replaceLogger(Logger old, Logger replacement) {
        loggers.put(old.getName(), replacement);
        replacement.setParentQuietly(old.getParent());
        ArrayList children = new ArrayList(old.children);
        for (int i = 0; i < children.size(); i++) ((Logger) children.get(i)).setParentQuietly(replacement);
        old.setParentQuietly(null);
    }

    public synchronized Logger getLogger(String name) { return (Logger) loggers.get(name); }

    public synchronized Enumeration getLoggerNames() { return Collections.enumeration(new ArrayList(loggers.keySet())); }

    public void readConfiguration() throws IOException, SecurityException {
        checkAccess();
        String className = System.getProperty("java.util.logging.config.class");
        if (className != null) {
            try {
                ClassLoader.getSystemClassLoader().loadClass(className).newInstance();
                return;
            } catch (Exception e) {
                System.err.println("Logging configuration class \"" + className + "\" failed");
                System.err.println("" + e);
            }
        }
        String fileName = System.getProperty("java.util.logging.config.file");
        if (fileName == null) {
            File standard = new File(new File(System.getProperty("java.home"), "lib"), "logging.properties");
            if (!standard.exists()) {
                readConfiguration(new java.io.ByteArrayInputStream(
                    "handlers= java.util.logging.ConsoleHandler\n.level= INFO\njava.util.logging.ConsoleHandler.level = INFO\n".getBytes()));
                return;
            }
            fileName = standard.getPath();
        }
        InputStream in = new FileInputStream(fileName);
        try {
            readConfiguration(in);
        } finally {
            in.close();
        }
    }

    /** Replaces the configuration: every logger's level is set from it again, and the root gets its handlers anew. */
    public void readConfiguration(InputStream ins) throws IOException, SecurityException {
        checkAccess();
        reset();
        Properties read = new Properties();
        read.load(ins);
        synchronized (this) {
            properties = read;
            for (Iterator all = loggers.values().iterator(); all.hasNext();) {
                Logger logger = (Logger) all.next();
                String name = logger.getName();
                Level configured = levelProperty(name.length() == 0 ? ".level" : name + ".level", null);
                if (configured != null) logger.setLevelQuietly(configured);
            }
            rootHandlersInitialized = false;
        }
        String config = getProperty("config");
        if (config != null) {
            for (StringTokenizer names = new StringTokenizer(config, " ,\t"); names.hasMoreTokens();) {
                String name = names.nextToken();
                try {
                    ClassLoader.getSystemClassLoader().loadClass(name).newInstance();
                } catch (Exception e) {
                    System.err.println("Can't load config class \"" + name + "\"");
                    System.err.println("" + e);
                }
            }
        }
        changes.firePropertyChange(null, null, null);
    }

    /** Closes and removes every handler of every logger, and sets every level but the root's to inherit. */
    public void reset() throws SecurityException {
        checkAccess();
        ArrayList all;
        synchronized (this) {
            properties = new Properties();
            rootHandlersInitialized = true;
            all = new ArrayList(loggers.values());
        }
        for (int i = 0; i < all.size(); i++) {
            Logger logger = (Logger) all.get(i);
            Handler[] handlers = logger.getHandlers();
            for (int h = 0; h < handlers.length; h++) {
                logger.removeHandler(handlers[h]);
                try {
                    handlers[h].close();
                } catch (Exception e) {
                }
            }
            logger.setLevelQuietly(logger == root ? Level.INFO : null);
        }
    }

    /** The root's handlers are made when it is first used, so that a program that does not log makes none. */
    void initializeRootHandlers() {
        String names;
        synchronized (this) {
            if (rootHandlersInitialized) return;
            rootHandlersInitialized = true;
            names = getProperty("handlers");
        }
        if (names == null) return;
        for (StringTokenizer classes = new StringTokenizer(names, " ,\t"); classes.hasMoreTokens();) {
            String name = classes.nextToken();
            try {
                Handler handler = (Handler) ClassLoader.getSystemClassLoader().loadClass(name).newInstance();
                root.addHandler(handler);
            } catch (Exception e) {
                System.err.println("Can't load log handler \"" + name + "\"");
                System.err.println("" + e);
            }
        }
    }

    public synchronized String getProperty(String name) {
        String value = properties.getProperty(name);
        return value == null ? null : value.trim();
    }

    Level levelProperty(String name, Level fallback) {
        String value = getProperty(name);
        if (value == null) return fallback;
        try {
            return Level.parse(value);
        } catch (IllegalArgumentException e) {
            return fallback;
        }
    }

    Object instanceProperty(String name, Object fallback) {
        String value = getProperty(name);
        if (value == null) return fallback;
        try {
            return ClassLoader.getSystemClassLoader().loadClass(value).newInstance();
        } catch (Exception e) {
            return fallback;
        }
    }

    public void checkAccess() throws SecurityException {
        SecurityManager security = System.getSecurityManager();
        if (security != null) security.checkPermission(CONTROL);
    }
}
