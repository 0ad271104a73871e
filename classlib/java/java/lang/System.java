package java.lang;

import java.io.BufferedInputStream;
import java.io.FileDescriptor;
import java.io.FileInputStream;
import java.io.InputStream;
import java.io.PrintStream;
import java.util.Properties;
import sun.io.CharacterEncoding;

/** The standard streams, the system properties and a few services of the machine. */
public final class System {
    // Final for programs; only native code changes them.
    public static final InputStream in = null;
    public static final PrintStream out = null;
    public static final PrintStream err = null;

    private static Properties properties;
    private static SecurityManager security;
    private static StandardOutput standardOutput;
    private static StandardOutput standardError;

    private System() {}

    /** Called by the machine once threads and the collector work. */
    private static void initializeSystemClass() {
        String.CASE_INSENSITIVE_ORDER = new String.CaseInsensitiveOrder();
        properties = initProperties(new Properties());
        CharacterEncoding.chooseDefault(properties.getProperty("file.encoding"));
        standardOutput = new StandardOutput(FileDescriptor.out);
        standardError = new StandardOutput(FileDescriptor.err);
        setIn(new BufferedInputStream(new FileInputStream(FileDescriptor.in)));
        setOut(new PrintStream(standardOutput, true));
        setErr(new PrintStream(standardError, true));
        Shutdown.runHooksOnSignals();
    }

    private static native Properties initProperties(Properties properties);

    /** Writes out the unfinished lines of the original standard streams, as the machine ends. */
    static void flushStandardStreams() {
        standardOutput.flushAtExit();
        standardError.flushAtExit();
    }

    public static native void setIn(InputStream stream);

    public static native void setOut(PrintStream stream);

    public static native void setErr(PrintStream stream);

    public static SecurityManager getSecurityManager() { return security; }

    public static synchronized void setSecurityManager(SecurityManager manager) {
        if (security != null) security.checkPermission(new RuntimePermission("setSecurityManager"));
        security = manager;
    }

    public static native long currentTimeMillis();

    public static native void arraycopy(Object source, int sourceStart, Object target, int targetStart, int length);

    public static native int identityHashCode(Object object);

    public static Properties getProperties() { return properties; }

    public static void setProperties(Properties replacement) {
        properties = replacement != null ? replacement : initProperties(new Properties());
    }

    public static String getProperty(String key) { return getProperty(key, null); }

    public static String getProperty(String key, String fallback) {
        checkKey(key);
        return properties == null ? fallback : properties.getProperty(key, fallback);
    }

    /** Like {@link #getProperty}, but a null or empty key simply has no value. */
    static String getPropertyIfNamed(String key) { return key == null || key.length() == 0 ? null : getProperty(key); }

    public static String setProperty(String key, String value) {
        checkKey(key);
        return (String) properties.setProperty(key, value);
    }

    private static void checkKey(String key) {
        if (key == null) throw new NullPointerException("key can't be null");
        if (key.length() == 0) throw new IllegalArgumentException("key can't be empty");
    }

    public static native String getenv(String name);

    public static void exit(int status) { Runtime.getRuntime().exit(status); }

    public static void gc() { Runtime.getRuntime().gc(); }

    public static void runFinalization() { Runtime.getRuntime().runFinalization(); }

    /** @deprecated Finalizes objects that other threads may still be using. */
    public static void runFinalizersOnExit(boolean run) { Runtime.runFinalizersOnExit(run); }

    public static void load(String path) { Runtime.load(ClassLoader.getCallerClass(ClassLoader.MY_CALLER), path); }

    public static void loadLibrary(String name) {
        Runtime.loadLibrary(ClassLoader.getCallerClass(ClassLoader.MY_CALLER), name);
    }

    public static native String mapLibraryName(String name);
}
