package java.lang.reflect;

import java.io.Serializable;
import java.lang.ref.WeakReference;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import java.util.WeakHashMap;
import sun.misc.Unsafe;

/** The superclass of the generated classes that implement interfaces by passing every call to a handler. */
public class Proxy implements Serializable {
    /** By loader, and then by the names of the interfaces. All is held weakly, so that the loaders can go. */
    private static final Map classesByLoader = new WeakHashMap();
    private static final Map generatedClasses = new WeakHashMap();
    private static int nextNumber;

    /**
     * A resettable machine calls this before each reset, after which the use's loaders and proxy classes are gone. It
     * holds the class's monitor meanwhile, which guards the two maps.
     */
    private static boolean kyxJVMTidyUp() {
        classesByLoader.clear();
        generatedClasses.clear();
        return true;
    }

    protected InvocationHandler h;

    protected Proxy(InvocationHandler handler) { h = handler; }

    public static Class getProxyClass(ClassLoader loader, Class[] interfaces) throws IllegalArgumentException {
        interfaces = (Class[]) interfaces.clone();
        List names = checkInterfaces(loader, interfaces);
        Class known = lookUp(loader, names, null);
        // No lock is held while the class is defined, because the loader takes its own.
        return known != null ? known : lookUp(loader, names, generate(loader, interfaces));
    }

    /** Answers their names. */
    private static List checkInterfaces(ClassLoader loader, Class[] interfaces) {
        List names = new ArrayList();
        for (int i = 0; i < interfaces.length; i++) {
            String name = interfaces[i].getName();
            if (!interfaces[i].isInterface()) throw new IllegalArgumentException(name + " is not an interface");
            if (names.contains(name)) throw new IllegalArgumentException("repeated interface: " + name);
            if (!isVisible(interfaces[i], loader)) {
                throw new IllegalArgumentException(interfaces[i] + " is not visible from class loader");
            }
            names.add(name);
        }
        return names;
    }

    private static boolean isVisible(Class type, ClassLoader loader) {
        try {
            return Class.forName(type.getName(), false, loader) == type;
        } catch (ClassNotFoundException unknown) {
            return false;
        }
    }

    /** The class on record; if there is none, the candidate, which is then recorded unless it is null. */
    private static synchronized Class lookUp(ClassLoader loader, List names, Class candidate) {
        if (!classesByLoader.containsKey(loader)) classesByLoader.put(loader, new HashMap());
        Map classes = (Map) classesByLoader.get(loader);
        if (candidate != null && !classes.containsKey(names)) {
            classes.put(names, new WeakReference(candidate));
            generatedClasses.put(candidate, null);
        }
        return classes.containsKey(names) ? (Class) ((WeakReference) classes.get(names)).get() : null;
    }

    private static Class generate(ClassLoader loader, Class[] interfaces) {
        String name = packagePrefix(interfaces) + "$Proxy" + takeNumber();
        ProxyWriter writer = new ProxyWriter(name, interfaces);
        byte[] bytes = writer.toClassFile();
        Class type = Unsafe.getUnsafe().defineClass(name.replace('.', '/'), bytes, 0, bytes.length, loader, null);
        try {
            Field table = type.getDeclaredField(ProxyWriter.METHOD_TABLE);
            table.override = true;
            table.set(null, writer.methodTable());
        } catch (Exception impossible) {
            throw new InternalError(impossible.toString());
        }
        return type;
    }

    private static synchronized int takeNumber() { return nextNumber++; }

    /** An interface that is not public can be implemented only within its own package. */
    private static String packagePrefix(Class[] interfaces) {
        String prefix = null;
        for (int i = 0; i < interfaces.length; i++) {
            if (Modifier.isPublic(interfaces[i].getModifiers())) continue;
            String name = interfaces[i].getName();
            String own = name.substring(0, name.lastIndexOf('.') + 1);
            if (prefix != null && !prefix.equals(own)) {
                throw new IllegalArgumentException("non-public interfaces from different packages");
            }
            prefix = own;
        }
        return prefix == null ? "" : prefix;
    }

    public static Object newProxyInstance(ClassLoader loader, Class[] interfaces, InvocationHandler handler)
        throws IllegalArgumentException {
        if (handler == null) throw new NullPointerException();
        Constructor constructor = getProxyClass(loader, interfaces).getConstructors()[0];
        try {
            return constructor.newInstance(new Object[] {handler});
        } catch (Exception impossible) {
            throw new InternalError(impossible.toString());
        }
    }

    public static synchronized boolean isProxyClass(Class type) {
        return type.getSuperclass() == Proxy.class && generatedClasses.containsKey(type);
    }

    public static InvocationHandler getInvocationHandler(Object proxy) throws IllegalArgumentException {
        if (!isProxyClass(proxy.getClass())) throw new IllegalArgumentException("not a proxy instance");
        return ((Proxy) proxy).h;
    }
}
