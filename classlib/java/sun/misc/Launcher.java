package sun.misc;

import java.io.File;
import java.io.IOException;
import java.lang.reflect.Constructor;
import java.net.URL;
import java.net.URLClassLoader;
import java.security.AllPermission;
import java.security.CodeSource;
import java.security.PermissionCollection;

/** Builds the two standard class loaders from the system properties. */
public final class Launcher {
    private static ClassPath bootClassPath;
    /** Outlives the resets of a resettable machine, as the classes that it has loaded do. */
    private static ClassLoader extensionLoader;
    /** The standard and the customized loader of the current use, which a reset takes back from every thread. */
    private static ClassLoader standardLoader;
    private static ClassLoader customizedLoader;
    /**
     * True while a reset of the machine is under way, from the removal of the system class loader to the making of
     * the next. The use's finalizers run meanwhile, and must not make a loader that would outlive them.
     */
    private static boolean resetting;

    private Launcher() {}

    /** Loads from the archives in the extension directories. The machine knows this class by name. */
    static final class ExtClassLoader extends URLClassLoader {
        ExtClassLoader() {
            super(new URL[0], null);
            String[] directories = splitPath(System.getProperty("java.ext.dirs", ""));
            for (int i = 0; i < directories.length; i++) {
                String[] names = new File(directories[i]).list();
                for (int j = 0; names != null && j < names.length; j++) {
                    addURL(toURL(new File(directories[i], names[j])));
                }
            }
        }

        protected PermissionCollection getPermissions(CodeSource source) {
            PermissionCollection permissions = super.getPermissions(source);
            permissions.add(new AllPermission());
            return permissions;
        }
    }

    /** Loads from the class path. */
    static final class AppClassLoader extends URLClassLoader {
        AppClassLoader(ClassLoader parent) { super(toURLs(System.getProperty("java.class.path", "")), parent); }

        protected PermissionCollection getPermissions(CodeSource source) {
            PermissionCollection permissions = super.getPermissions(source);
            permissions.add(new RuntimePermission("exitVM"));
            return permissions;
        }
    }

    public static synchronized ClassLoader createApplicationLoader() {
        if (extensionLoader == null) extensionLoader = new ExtClassLoader();
        return standardLoader = new AppClassLoader(extensionLoader);
    }

    /**
     * Called by the machine as it resets, after the class loader has forgotten the application's loader. The threads
     * that outlive the use, the one that asked for the reset among them, must not keep that loader as their context.
     */
    static synchronized void removeSystemClassLoader() {
        resetting = true;
        ThreadGroup root = Thread.currentThread().getThreadGroup();
        while (root.getParent() != null) root = root.getParent();
        Thread[] threads = new Thread[root.activeCount()];
        for (int i = root.enumerate(threads) - 1; i >= 0; i--) {
            ClassLoader context = threads[i].getContextClassLoader();
            if (context != null && (context == standardLoader || context == customizedLoader)) {
                threads[i].setContextClassLoader(null);
            }
        }
        standardLoader = customizedLoader = null;
    }

    /** Called by the machine at the end of a reset: makes the next use's loader and gives it to the calling thread. */
    static void reinitializeSystemClassLoader() {
        setResetting(false);
        ClassLoader.getSystemClassLoader();
    }

    private static synchronized void setResetting(boolean underWay) { resetting = underWay; }

    /** Until the reset has made the next use's loader, there is no system class loader. */
    public static synchronized boolean mayMakeSystemClassLoader() { return !resetting; }

    /** The loader that the property "java.system.class.loader" puts in front of the standard one, or else that one. */
    public static ClassLoader customize(ClassLoader standard) {
        String className = System.getProperty("java.system.class.loader");
        if (className == null) return standard;
        try {
            Class type = Class.forName(className, true, standard);
            Constructor constructor = type.getConstructor(new Class[] {ClassLoader.class});
            return customizedLoader = (ClassLoader) constructor.newInstance(new Object[] {standard});
        } catch (Exception failure) {
            throw new Error("cannot create the system class loader " + className, failure);
        }
    }

    /** Only for resources: the machine loads the classes of this path itself. */
    public static synchronized ClassPath bootClassPath() {
        if (bootClassPath == null) bootClassPath = new ClassPath(toURLs(System.getProperty("sun.boot.class.path", "")));
        return bootClassPath;
    }

    /** The elements of a search path. An empty one stands for the current directory. */
    public static String[] splitPath(String path) {
        if (path.length() == 0) return new String[0];
        int count = 1;
        for (int at = -1; (at = path.indexOf(File.pathSeparatorChar, at + 1)) >= 0;) count++;
        String[] elements = new String[count];
        for (int i = 0, start = 0; i < count; i++) {
            int end = i == count - 1 ? path.length() : path.indexOf(File.pathSeparatorChar, start);
            elements[i] = end == start ? "." : path.substring(start, end);
            start = end + 1;
        }
        return elements;
    }

    static URL[] toURLs(String path) {
        String[] elements = splitPath(path.length() == 0 ? "." : path);
        URL[] urls = new URL[elements.length];
        for (int i = 0; i < urls.length; i++) urls[i] = toURL(new File(elements[i]));
        return urls;
    }

    static URL toURL(File file) {
        try {
            file = file.getCanonicalFile();
        } catch (IOException unresolvable) {
            // The name is then used as it was given.
        }
        try {
            return file.toURL();
        } catch (IOException impossible) {
            throw new InternalError(impossible.toString());
        }
    }
}
