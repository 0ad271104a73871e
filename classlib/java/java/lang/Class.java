package java.lang;

import java.io.InputStream;
import java.io.Serializable;
import java.lang.reflect.Constructor;
import java.lang.reflect.Field;
import java.lang.reflect.Member;
import java.lang.reflect.Method;
import java.net.URL;
import java.security.AllPermission;
import java.security.Permissions;
import java.security.ProtectionDomain;

/**
 * A class, interface, array or primitive type. The object is the machine's own record of the class, so no instance
 * fields are declared here, and like {@link String} the class has no static initialiser.
 */
public final class Class implements Serializable {
    private static ProtectionDomain systemDomain;

    private Class() {}

    // The machine takes the caller's loader from a fixed depth: nothing may come between this and the native.
    public static Class forName(String name) throws ClassNotFoundException { return forNameOfCaller(name); }

    private static native Class forNameOfCaller(String name) throws ClassNotFoundException;

    public static Class forName(String name, boolean initialize, ClassLoader loader) throws ClassNotFoundException {
        if (name == null) throw new NullPointerException();
        if (loader != null) loader.checkUsable();
        return forNameInLoader(name, initialize, loader);
    }

    private static native Class forNameInLoader(String name, boolean initialize, ClassLoader loader)
        throws ClassNotFoundException;

    static native Class getPrimitiveClass(String name);

    // The machine checks access for the caller at a fixed depth: nothing may come between this and the native.
    public Object newInstance() throws InstantiationException, IllegalAccessException { return instantiate(); }

    private native Object instantiate() throws InstantiationException, IllegalAccessException;

    public String toString() { return (isInterface() ? "interface " : isPrimitive() ? "" : "class ") + getName(); }

    public native String getName();

    public native boolean isInstance(Object object);

    public native boolean isAssignableFrom(Class other);

    public native boolean isInterface();

    public native boolean isArray();

    public native boolean isPrimitive();

    public native ClassLoader getClassLoader();

    public native Class getSuperclass();

    public native Class[] getInterfaces();

    public native Class getComponentType();

    public native int getModifiers();

    public native Object[] getSigners();

    native void setSigners(Object[] signers);

    public native Class getDeclaringClass();

    public native Class[] getDeclaredClasses();

    public Class[] getClasses() { return PublicMembers.classesOf(this); }

    public Package getPackage() {
        String name = packageName();
        if (name.length() == 0 || isArray()) return null;
        ClassLoader loader = getClassLoader();
        return loader == null ? Package.getSystemPackage(name) : loader.getPackage(name);
    }

    /** Empty for the unnamed package. */
    String packageName() { return getName().substring(0, Math.max(0, getName().lastIndexOf('.'))); }

    public ProtectionDomain getProtectionDomain() {
        ProtectionDomain domain = getAssignedDomain();
        return domain != null ? domain : systemDomain();
    }

    private static synchronized ProtectionDomain systemDomain() {
        if (systemDomain == null) {
            Permissions everything = new Permissions();
            everything.add(new AllPermission());
            systemDomain = new ProtectionDomain(null, everything);
        }
        return systemDomain;
    }

    private native ProtectionDomain getAssignedDomain();

    public boolean desiredAssertionStatus() {
        ClassLoader loader = getClassLoader();
        AssertionSettings changed = loader == null ? null : loader.assertionSettings;
        return changed == null ? assertionStatusFromOptions() : changed.statusOf(getName());
    }

    private native boolean assertionStatusFromOptions();

    // Members

    public Field[] getFields() { return PublicMembers.fieldsOf(this); }

    public Method[] getMethods() { return PublicMembers.methodsOf(this); }

    public Constructor[] getConstructors() { return listConstructors(true); }

    public Field[] getDeclaredFields() { return listFields(false); }

    public Method[] getDeclaredMethods() { return listMethods(false); }

    public Constructor[] getDeclaredConstructors() { return listConstructors(false); }

    public Field getField(String name) throws NoSuchFieldException { return findField(name, Member.PUBLIC); }

    public Field getDeclaredField(String name) throws NoSuchFieldException { return findField(name, Member.DECLARED); }

    public Method getMethod(String name, Class[] parameterTypes) throws NoSuchMethodException {
        return findMethod(name, parameterTypes, Member.PUBLIC);
    }

    public Method getDeclaredMethod(String name, Class[] parameterTypes) throws NoSuchMethodException {
        return findMethod(name, parameterTypes, Member.DECLARED);
    }

    public Constructor getConstructor(Class[] parameterTypes) throws NoSuchMethodException {
        return findConstructor(parameterTypes, Member.PUBLIC);
    }

    public Constructor getDeclaredConstructor(Class[] parameterTypes) throws NoSuchMethodException {
        return findConstructor(parameterTypes, Member.DECLARED);
    }

    native Field[] listFields(boolean publicOnly);

    native Method[] listMethods(boolean publicOnly);

    private native Constructor[] listConstructors(boolean publicOnly);

    private native Field findField(String name, int which) throws NoSuchFieldException;

    private native Method findMethod(String name, Class[] parameterTypes, int which) throws NoSuchMethodException;

    private native Constructor findConstructor(Class[] parameterTypes, int which) throws NoSuchMethodException;

    // Resources

    public URL getResource(String name) {
        ClassLoader loader = getClassLoader();
        String path = resourcePath(name);
        return loader == null ? ClassLoader.getSystemResource(path) : loader.getResource(path);
    }

    public InputStream getResourceAsStream(String name) {
        ClassLoader loader = getClassLoader();
        String path = resourcePath(name);
        return loader == null ? ClassLoader.getSystemResourceAsStream(path) : loader.getResourceAsStream(path);
    }

    private String resourcePath(String name) {
        if (name.startsWith("/")) return name.substring(1);
        if (isArray()) return getComponentType().resourcePath(name);
        String directory = packageName().replace('.', '/');
        return directory.length() == 0 ? name : directory + '/' + name;
    }
}
