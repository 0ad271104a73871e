package java.security;

/** Decides by the protection domains on the stack whether an operation is allowed. */
public final class AccessController {
    private AccessController() {}

    // The machine credits the caller at a fixed depth, so each of these four must call the native directly.

    public static Object doPrivileged(PrivilegedAction action) { return runPrivileged(action, null); }

    public static Object doPrivileged(PrivilegedAction action, AccessControlContext context) {
        return runPrivileged(action, context);
    }

    public static Object doPrivileged(PrivilegedExceptionAction action) throws PrivilegedActionException {
        return runPrivileged(action, null);
    }

    public static Object doPrivileged(PrivilegedExceptionAction action, AccessControlContext context)
        throws PrivilegedActionException {
        return runPrivileged(action, context);
    }

    private static native Object runPrivileged(Object action, AccessControlContext context);

    public static AccessControlContext getContext() {
        AccessControlContext stack = getStackContext();
        // Null stands for a privileged call from code without a domain.
        return stack == null ? new AccessControlContext(new ProtectionDomain[0]) : stack.flatten(getInheritedContext());
    }

    public static void checkPermission(Permission permission) throws AccessControlException {
        getContext().checkPermission(permission);
    }

    private static native AccessControlContext getStackContext();

    private static native AccessControlContext getInheritedContext();
}
