package java.lang;

import java.io.File;

/** The face of the just-in-time compiler, a library that is normally absent. Without it every request is declined. */
public final class Compiler {
    static {
        loadCompilerLibrary(System.getProperty("java.compiler", ""));
        initialize();
    }

    private Compiler() {}

    private static void loadCompilerLibrary(String name) {
        if (name.length() == 0 || name.equals("NONE")) return;
        File file = ClassLoader.searchLibrary(null, name);
        boolean loaded = file != null && tryToLoad(file);
        if (!loaded && !isSilent()) System.err.println("Warning: JIT compiler \"" + name + "\" not found.");
    }

    private static boolean tryToLoad(File file) {
        try {
            ClassLoader.loadLibrary(Compiler.class, file);
            return true;
        } catch (UnsatisfiedLinkError unusable) {
            return false;
        }
    }

    private static native void initialize();

    private static native boolean isSilent();

    public static native boolean compileClass(Class type);

    public static native boolean compileClasses(String pattern);

    public static native Object command(Object argument);

    public static native void enable();

    public static native void disable();
}
