package java.util.prefs;

import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;

/**
 * A node of one of two trees of named preferences, the user's and the system's. The trees live in a backing store
 * that the factory chooses: the built-in one keeps them in files, and the class named by the system property
 * java.util.prefs.PreferencesFactory replaces it when set.
 */
public abstract class Preferences {
    public static final int MAX_KEY_LENGTH = 80;
    public static final int MAX_VALUE_LENGTH = 8 * 1024;
    public static final int MAX_NAME_LENGTH = 80;

    private static final RuntimePermission PERMISSION = new RuntimePermission("preferences");
    private static PreferencesFactory factory;

    protected Preferences() {}

    private static synchronized PreferencesFactory factory() {
        if (factory == null) factory = makeFactory();
        return factory;
    }

    private static PreferencesFactory makeFactory() {
        String name = System.getProperty("java.util.prefs.PreferencesFactory");
        if (name == null) return new FilePreferencesFactory();
        try {
            return (PreferencesFactory) Class.forName(name, false, ClassLoader.getSystemClassLoader()).newInstance();
        } catch (Exception e) {
            InternalError error = new InternalError("Can't instantiate Preferences factory " + name);
            error.initCause(e);
            throw error;
        }
    }

    private static void checkPermission() {
        SecurityManager security = System.getSecurityManager();
        if (security != null) security.checkPermission(PERMISSION);
    }

    public static Preferences userRoot() {
        checkPermission();
        return factory().userRoot();
    }

    public static Preferences systemRoot() {
        checkPermission();
        return factory().systemRoot();
    }

    public static Preferences userNodeForPackage(Class c) { return userRoot().node(nodeName(c)); }

    public static Preferences systemNodeForPackage(Class c) { return systemRoot().node(nodeName(c)); }

    private static String nodeName(Class c) {
        if (c.isArray()) throw new IllegalArgumentException("Arrays have no associated preferences node.");
        String className = c.getName();
        int end = className.lastIndexOf('.');
        if (end < 0) return "/<unnamed>";
        return "/" + className.substring(0, end).replace('.', '/');
    }

    public static void importPreferences(InputStream is) throws IOException, InvalidPreferencesFormatException {
        PreferencesXml.importPreferences(is);
    }

    public abstract void put(String key, String value);

    public abstract String get(String key, String def);

    public abstract void remove(String key);

    public abstract void clear() throws BackingStoreException;

    public abstract void putInt(String key, int value);

    public abstract int getInt(String key, int def);

    public abstract void putLong(String key, long value);

    public abstract long getLong(String key, long def);

    public abstract void putBoolean(String key, boolean value);

    public abstract boolean getBoolean(String key, boolean def);

    public abstract void putFloat(String key, float value);

    public abstract float getFloat(String key, float def);

    public abstract void putDouble(String key, double value);

    public abstract double getDouble(String key, double def);

    public abstract void putByteArray(String key, byte[] value);

    public abstract byte[] getByteArray(String key, byte[] def);

    public abstract String[] keys() throws BackingStoreException;

    public abstract String[] childrenNames() throws BackingStoreException;

    public abstract Preferences parent();

    public abstract Preferences node(String pathName);

    public abstract boolean nodeExists(String pathName) throws BackingStoreException;

    public abstract void removeNode() throws BackingStoreException;

    public abstract String name();

    public abstract String absolutePath();

    public abstract boolean isUserNode();

    public abstract String toString();

    public abstract void flush() throws BackingStoreException;

    public abstract void sync() throws BackingStoreException;

    public abstract void addPreferenceChangeListener(PreferenceChangeListener pcl);

    public abstract void removePreferenceChangeListener(PreferenceChangeListener pcl);

    public abstract void addNodeChangeListener(NodeChangeListener ncl);

    public abstract void removeNodeChangeListener(NodeChangeListener ncl);

    public abstract void exportNode(OutputStream os) throws IOException, BackingStoreException;

    public abstract void exportSubtree(OutputStream os) throws IOException, BackingStoreException;
}
