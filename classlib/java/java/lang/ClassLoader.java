package java.lang;

import java.io.File;
import java.io.IOException;
import java.io.InputStream;
import java.net.URL;
import java.security.CodeSource;
import java.security.ProtectionDomain;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Collections;
import java.util.Enumeration;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import sun.misc.Launcher;

/**
 * Finds classes and resources, asking its parent first; null stands for the machine's own boot loader. A loader also
 * owns the native libraries that its classes have loaded.
 *
 * <p>The machine knows the first five fields by position, and initialises this class before it can run any code.
 */
public abstract class ClassLoader {
    /** The depth at which {@link #getCallerClass} answers the caller of the method that asks. */
    static final int MY_CALLER = 2;

    /** Null only during start-up. */
    static ClassLoader systemLoader;
    private static NativeLibrary bootLibraries;

    /** The address of the machine's record of this loader; zero if there is none. */
    private long shadow;
    private ClassLoader parent;
    private int resetState;
    private int wasReset;
    private ClassList classes;

    private Finalizer finalizer;
    private ProtectionDomain defaultDomain;
    private Map packages;
    private NativeLibrary libraries;
    /** Null as long as the machine's options alone decide. */
    AssertionSettings assertionSettings;

    protected ClassLoader() { this(getSystemClassLoader()); }

    protected ClassLoader(ClassLoader parent) {
        SecurityManager security = System.getSecurityManager();
        if (security != null) security.checkCreateClassLoader();
        this.parent = parent;
        classes = new ClassList();
        finalizer = new Finalizer(this);
        createShadow();
    }

    private native void createShadow();

    private native void destroyShadow();

    /** A subclass's finalizer can get hold of a loader whose construction was refused, or which is already gone. */
    void checkUsable() {
        if (shadow == 0) throw new SecurityException("ClassLoader object not initialized");
    }

    public final ClassLoader getParent() { return parent; }

    public static ClassLoader getSystemClassLoader() {
        // The machine makes the first call, on the main thread, before any other code could.
        if (systemLoader == null && Launcher.mayMakeSystemClassLoader()) {
            systemLoader = Launcher.createApplicationLoader();
            systemLoader = Launcher.customize(systemLoader);
            Thread.currentThread().setContextClassLoader(systemLoader);
        }
        return systemLoader;
    }

    /**
     * Called by the machine as it resets: the next use gets a loader of its own, made by the launcher. The thread that
     * asked for the reset goes on with the next use, which must not see the thread locals of this one, nor the threads
     * that this one made and never started.
     */
    static void removeSystemClassLoader() {
        if (systemLoader != null) ThreadGroup.forgetIdleThreads(systemLoader);
        systemLoader = null;
        Thread.currentThread().forgetThreadLocals();
    }

    /** Depth 0 is this method, 1 the method that calls it, and so on; null beyond the oldest frame. */
    static native Class getCallerClass(int depth);

    /** Native code that calls in with no Java frame beneath it counts as the application. */
    static ClassLoader loaderOf(Class caller) { return caller == null ? systemLoader : caller.getClassLoader(); }

    // Loading and defining

    public Class loadClass(String name) throws ClassNotFoundException { return loadClass(name, false); }

    protected synchronized Class loadClass(String name, boolean resolve) throws ClassNotFoundException {
        Class type = findLoadedClass(name);
        if (type == null) type = askParent(name);
        if (type == null) type = findClass(name);
        if (resolve) resolveClass(type);
        return type;
    }

    private Class askParent(String name) {
        try {
            if (parent != null) return parent.loadClass(name, false);
            return isClassName(name) ? findBootstrapClass(name) : null;
        } catch (ClassNotFoundException notThere) {
            return null;
        }
    }

    private static boolean isClassName(String name) { return name.indexOf('/') < 0 && !name.startsWith("["); }

    protected Class findClass(String name) throws ClassNotFoundException { throw new ClassNotFoundException(name); }

    protected final Class findSystemClass(String name) throws ClassNotFoundException { return findSystemClass0(name); }

    // The machine's trace of class dependencies knows this method by its name.
    private static Class findSystemClass0(String name) throws ClassNotFoundException {
        return Class.forName(name, false, getSystemClassLoader());
    }

    protected final Class findLoadedClass(String name) {
        checkUsable();
        return name == null ? null : lookUpClass(name);
    }

    /** @deprecated Give the name that the class is expected to have. */
    protected final Class defineClass(byte[] bytes, int start, int length) throws ClassFormatError {
        return defineClass(null, bytes, start, length, null);
    }

    protected final Class defineClass(String name, byte[] bytes, int start, int length) throws ClassFormatError {
        return defineClass(name, bytes, start, length, null);
    }

    protected final Class defineClass(String name, byte[] bytes, int start, int length, ProtectionDomain domain)
        throws ClassFormatError {
        checkUsable();
        if (start < 0 || length < 0 || length > bytes.length - start) throw new ArrayIndexOutOfBoundsException();
        if (name != null) checkNotReserved(name.replace('/', '.'));
        return define(name, bytes, start, length, domain != null ? domain : defaultDomain());
    }

    private static void checkNotReserved(String name) {
        if (!name.startsWith("java.")) return;
        throw new SecurityException("Prohibited package name: " + name.substring(0, name.lastIndexOf('.')));
    }

    private synchronized ProtectionDomain defaultDomain() {
        if (defaultDomain == null) {
            defaultDomain = new ProtectionDomain(new CodeSource(null, null), null, this, null);
        }
        return defaultDomain;
    }

    protected final void resolveClass(Class type) {
        if (type == null) throw new NullPointerException();
        link(type);
    }

    protected final void setSigners(Class type, Object[] signers) { type.setSigners(signers); }

    private native Class lookUpClass(String name);

    private static native Class findBootstrapClass(String name);

    private native Class define(String name, byte[] bytes, int start, int length, ProtectionDomain domain);

    private static native void link(Class type);

    /** Called by the machine for each class of this loader. The answer 2 would ask for middleware allocation. */
    int addClass(Class type) {
        classes.add(type);
        return 0;
    }

    /** Called by the machine when code of a domain first uses a class. It must load no application class. */
    private static void checkPackageAccess(String packageName, ProtectionDomain domain) {
        SecurityManager security = System.getSecurityManager();
        if (security != null) security.checkPackageAccess(packageName);
    }

    /** Keeps a loader's classes alive as long as the loader. */
    static final class ClassList {
        private Class[] classes = new Class[16];
        private int size;

        synchronized void add(Class type) {
            if (size == classes.length) {
                Class[] larger = new Class[size * 2];
                System.arraycopy(classes, 0, larger, 0, size);
                classes = larger;
            }
            classes[size++] = type;
        }

        synchronized Class[] toArray() {
            Class[] copy = new Class[size];
            System.arraycopy(classes, 0, copy, 0, size);
            return copy;
        }

        /** Called by the machine at a reset, to let the classes go. */
        public synchronized void setSize(int newSize) {
            while (size > newSize) classes[--size] = null;
        }
    }

    /**
     * Releases what an unreachable loader holds outside the heap. The collector knows this class by name and finalizes
     * it only when no other finalizer can still reach the loader.
     */
    static final class Finalizer {
        private final ClassLoader loader;

        Finalizer(ClassLoader loader) { this.loader = loader; }

        protected void finalize() { loader.release(); }
    }

    private void release() {
        for (; libraries != null; libraries = libraries.next) libraries.unload();
        if (shadow != 0) destroyShadow();
    }

    // Resources

    public URL getResource(String name) {
        URL url = parent != null ? parent.getResource(name) : Launcher.bootClassPath().findResource(name);
        return url != null ? url : findResource(name);
    }

    public final Enumeration getResources(String name) throws IOException {
        List urls = parent != null ? Collections.list(parent.getResources(name))
                                   : Launcher.bootClassPath().findResources(name);
        urls.addAll(Collections.list(findResources(name)));
        return Collections.enumeration(urls);
    }

    public InputStream getResourceAsStream(String name) {
        URL url = getResource(name);
        try {
            return url == null ? null : url.openStream();
        } catch (IOException unreadable) {
            return null;
        }
    }

    protected URL findResource(String name) { return null; }

    protected Enumeration findResources(String name) throws IOException {
        return Collections.enumeration(Collections.EMPTY_LIST);
    }

    public static URL getSystemResource(String name) { return getSystemClassLoader().getResource(name); }

    public static Enumeration getSystemResources(String name) throws IOException {
        return getSystemClassLoader().getResources(name);
    }

    public static InputStream getSystemResourceAsStream(String name) {
        return getSystemClassLoader().getResourceAsStream(name);
    }

    // Packages

    protected synchronized Package definePackage(String name, String specificationTitle, String specificationVersion,
                                                 String specificationVendor, String implementationTitle,
                                                 String implementationVersion, String implementationVendor,
                                                 URL sealBase) throws IllegalArgumentException {
        if (getPackage(name) != null) throw new IllegalArgumentException(name);
        Package defined = new Package(name);
        defined.specificationTitle = specificationTitle;
        defined.specificationVersion = specificationVersion;
        defined.specificationVendor = specificationVendor;
        defined.implementationTitle = implementationTitle;
        defined.implementationVersion = implementationVersion;
        defined.implementationVendor = implementationVendor;
        defined.sealBase = sealBase;
        packages.put(name, defined);
        return defined;
    }

    protected Package getPackage(String name) {
        Package own = (Package) ownPackages().get(name);
        if (own != null) return own;
        return parent != null ? parent.getPackage(name) : Package.getSystemPackage(name);
    }

    protected Package[] getPackages() {
        List all = new ArrayList(ownPackages().values());
        all.addAll(Arrays.asList(parent != null ? parent.getPackages() : Package.getSystemPackages()));
        return (Package[]) all.toArray(new Package[all.size()]);
    }

    /** The packages that were defined explicitly, and plain ones, made only now, for the other classes. */
    private synchronized Map ownPackages() {
        if (packages == null) packages = new HashMap();
        Class[] types = classes.toArray();
        for (int i = 0; i < types.length; i++) {
            String name = types[i].isArray() ? "" : types[i].packageName();
            if (name.length() > 0 && !packages.containsKey(name)) packages.put(name, new Package(name));
        }
        return new HashMap(packages);
    }

    // Assertions

    public void setDefaultAssertionStatus(boolean enabled) { assertions().setDefault(enabled); }

    public void setPackageAssertionStatus(String name, boolean enabled) { assertions().setPackage(name, enabled); }

    public void setClassAssertionStatus(String name, boolean enabled) { assertions().setClass(name, enabled); }

    public synchronized void clearAssertionStatus() { assertionSettings = new AssertionSettings(); }

    private synchronized AssertionSettings assertions() {
        if (assertionSettings == null) assertionSettings = AssertionSettings.fromOptions();
        return assertionSettings;
    }

    // Native libraries

    protected String findLibrary(String name) { return null; }

    /** The file of the library with the given short name, as the loader would find it, or null. */
    static File searchLibrary(ClassLoader loader, String name) {
        String chosen = loader == null ? null : loader.findLibrary(name);
        if (chosen != null) return new File(chosen);
        String fileName = System.mapLibraryName(name);
        File file = searchPath("sun.boot.library.path", fileName);
        return file != null ? file : searchPath("java.library.path", fileName);
    }

    private static File searchPath(String property, String fileName) {
        String[] directories = Launcher.splitPath(System.getProperty(property, ""));
        for (int i = 0; i < directories.length; i++) {
            File file = new File(directories[i], fileName);
            if (file.exists()) return file;
        }
        return null;
    }

    /** Loads a library on behalf of a class, unless the loader of that class has it already. */
    static void loadLibrary(Class caller, File file) {
        ClassLoader loader = loaderOf(caller);
        synchronized (NativeLibrary.LOCK) {
            NativeLibrary library = NativeLibrary.open(caller, loader, file);
            if (library == null) return;
            if (loader == null) {
                library.next = bootLibraries;
                bootLibraries = library;
            } else {
                library.next = loader.libraries;
                loader.libraries = library;
            }
        }
    }

    /** Called by the machine to bind a native method. The lists only grow at their heads, so it needs no lock. */
    static long findNative(ClassLoader loader, String symbol) {
        NativeLibrary newest = loader == null ? bootLibraries : loader.libraries;
        long address = 0;
        for (NativeLibrary library = newest; library != null; library = library.next) {
            long candidate = library.find(symbol);
            if (candidate != 0) address = candidate; // The library that was loaded first wins.
        }
        return address;
    }

    /** Called by the machine to ask whether a native belongs to the system, which a reset of the machine trusts. */
    static boolean isNativeTagged(ClassLoader loader, String symbol) {
        return loader == null && findNative(null, symbol) != 0;
    }

    /** A loaded native library. The machine knows this class by name, as the frame beneath a library's hooks. */
    static final class NativeLibrary {
        static final Object LOCK = new Object();

        /** The identities of the loaders that own the libraries, by path. It must keep no loader alive. */
        private static final Map owners = new HashMap();
        /** The library whose load or unload hook is running. */
        private static NativeLibrary current;

        private final Class fromClass;
        private final String path;
        private long handle;
        NativeLibrary next;

        private NativeLibrary(Class fromClass, String path) {
            this.fromClass = fromClass;
            this.path = path;
        }

        /** Called by the machine, so that FindClass in a hook uses the loader of the class that loads the library. */
        static Class getFromClass() { return current == null ? null : current.fromClass; }

        /** Null if the loader has the library already. The caller holds the lock. */
        static NativeLibrary open(Class caller, ClassLoader loader, File file) {
            String path = canonicalPathOf(file);
            Long identity = new Long(loader == null ? 0 : loader.shadow);
            Object owner = owners.get(path);
            if (identity.equals(owner)) return null;
            if (owner != null) {
                throw new UnsatisfiedLinkError("Native Library " + path + " already loaded in another classloader");
            }
            NativeLibrary library = new NativeLibrary(caller, path);
            NativeLibrary outer = current;
            owners.put(path, identity);
            current = library;
            try {
                library.handle = load(path);
            } finally {
                current = outer;
                if (library.handle == 0) owners.remove(path);
            }
            return library;
        }

        private static String canonicalPathOf(File file) {
            try {
                if (file.exists()) return file.getCanonicalPath();
            } catch (IOException unresolvable) {
                // Reported below, like a missing file.
            }
            throw new UnsatisfiedLinkError("Can't load library: " + file);
        }

        void unload() {
            synchronized (LOCK) {
                NativeLibrary outer = current;
                current = this;
                try {
                    release(handle);
                } finally {
                    current = outer;
                    owners.remove(path);
                }
            }
        }

        long find(String symbol) { return findEntry(handle, symbol); }

        private static native long load(String path);

        private static native void release(long handle);

        private static native long findEntry(long handle, String symbol);
    }
}
