package java.lang;

import java.security.AccessControlContext;
import java.security.AccessController;
import java.security.Permission;

/**
 * Lets a program veto some operations and inspect its own stack. The library makes only the checks that are declared
 * here; files and properties are not guarded, so a manager is no sandbox.
 */
public class SecurityManager {
    public SecurityManager() {
        SecurityManager installed = System.getSecurityManager();
        if (installed != null) installed.checkPermission(new RuntimePermission("createSecurityManager"));
    }

    public Object getSecurityContext() { return AccessController.getContext(); }

    public void checkPermission(Permission permission) { AccessController.checkPermission(permission); }

    public void checkPermission(Permission permission, Object context) {
        if (!(context instanceof AccessControlContext)) throw new SecurityException();
        ((AccessControlContext) context).checkPermission(permission);
    }

    public void checkCreateClassLoader() { checkPermission(new RuntimePermission("createClassLoader")); }

    public void checkExit(int status) { checkPermission(new RuntimePermission("exitVM")); }

    public void checkLink(String library) { checkPermission(new RuntimePermission("loadLibrary.".concat(library))); }

    /** No package is restricted unless a subclass says so. */
    public void checkPackageAccess(String packageName) {
        if (packageName == null) throw new NullPointerException("package name can't be null");
    }

    public void checkAccess(Thread thread) {
        if (isSystemGroup(thread.getThreadGroup())) checkPermission(new RuntimePermission("modifyThread"));
    }

    public void checkAccess(ThreadGroup group) {
        if (group == null) throw new NullPointerException("thread group can't be null");
        if (isSystemGroup(group)) checkPermission(new RuntimePermission("modifyThreadGroup"));
    }

    private static boolean isSystemGroup(ThreadGroup group) { return group != null && group.getParent() == null; }

    public ThreadGroup getThreadGroup() { return Thread.currentThread().getThreadGroup(); }

    /** The classes of the methods on the stack, newest first. */
    protected native Class[] getClassContext();

    /** @deprecated Use {@link #checkPermission}. */
    protected native ClassLoader currentClassLoader();

    /** @deprecated Use {@link #checkPermission}. */
    protected native Class currentLoadedClass();

    /** @deprecated Use {@link #checkPermission}. */
    protected native int classDepth(String className);

    /** @deprecated Use {@link #checkPermission}. */
    protected native int classLoaderDepth();

    /** @deprecated Use {@link #checkPermission}. */
    protected boolean inClass(String className) { return classDepth(className) >= 0; }

    /** @deprecated Use {@link #checkPermission}. */
    protected boolean inClassLoader() { return currentClassLoader() != null; }
}
