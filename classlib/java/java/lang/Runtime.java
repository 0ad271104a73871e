package java.lang;

import java.io.File;
import java.io.IOException;
import java.util.StringTokenizer;

/** The running machine: its memory, its native libraries and its end. */
public class Runtime {
    private static final Runtime INSTANCE = new Runtime();

    private Runtime() {}

    public static Runtime getRuntime() { return INSTANCE; }

    public void exit(int status) {
        checkExit(status);
        Shutdown.exit(status);
    }

    public void halt(int status) {
        checkExit(status);
        Shutdown.halt(status);
    }

    private static void checkExit(int status) {
        SecurityManager security = System.getSecurityManager();
        if (security != null) security.checkExit(status);
    }

    public void addShutdownHook(Thread hook) { Shutdown.addHook(hook); }

    public boolean removeShutdownHook(Thread hook) { return Shutdown.removeHook(hook); }

    /** @deprecated Finalizes objects that other threads may still be using. */
    public static void runFinalizersOnExit(boolean run) {
        checkExit(0);
        Shutdown.finalizeOnExit = run;
    }

    public Process exec(String command) throws IOException { return exec(command, null, null); }

    public Process exec(String command, String[] environment) throws IOException {
        return exec(command, environment, null);
    }

    /** Runs a command line, cut into words at white space. */
    public Process exec(String command, String[] environment, File directory) throws IOException {
        StringTokenizer words = new StringTokenizer(command);
        String[] line = new String[words.countTokens()];
        for (int i = 0; i < line.length; i++) line[i] = words.nextToken();
        return exec(line, environment, directory);
    }

    public Process exec(String[] command) throws IOException { return exec(command, null, null); }

    public Process exec(String[] command, String[] environment) throws IOException {
        return exec(command, environment, null);
    }

    /**
     * Runs a program, found on the PATH unless its name holds a '/', with the other words as its arguments. A null
     * environment is this machine's own, and a null directory the current one.
     */
    public Process exec(String[] command, String[] environment, File directory) throws IOException {
        command = (String[]) command.clone();
        if (command.length == 0) throw new IndexOutOfBoundsException();
        for (int i = 0; i < command.length; i++) {
            if (command[i] == null) throw new NullPointerException();
        }
        if (environment != null) {
            environment = (String[]) environment.clone();
            for (int i = 0; i < environment.length; i++) {
                if (environment[i] == null) throw new NullPointerException();
            }
        }
        return new ChildProcess(command, environment, directory);
    }

    public native int availableProcessors();

    public native long freeMemory();

    public native long totalMemory();

    public native long maxMemory();

    public native void gc();

    public native void runFinalization();

    public native void traceInstructions(boolean on);

    public native void traceMethodCalls(boolean on);

    public void load(String path) { load(ClassLoader.getCallerClass(ClassLoader.MY_CALLER), path); }

    public void loadLibrary(String name) { loadLibrary(ClassLoader.getCallerClass(ClassLoader.MY_CALLER), name); }

    static void load(Class caller, String path) {
        checkLink(caller, path);
        File file = new File(path);
        if (!file.isAbsolute()) throw new UnsatisfiedLinkError("Expecting an absolute path of the library: " + path);
        ClassLoader.loadLibrary(caller, file);
    }

    static void loadLibrary(Class caller, String name) {
        checkLink(caller, name);
        if (name.indexOf(File.separatorChar) >= 0) {
            throw new UnsatisfiedLinkError("Directory separator should not appear in library name: " + name);
        }
        File file = ClassLoader.searchLibrary(ClassLoader.loaderOf(caller), name);
        if (file == null) throw new UnsatisfiedLinkError("no " + name + " in java.library.path");
        ClassLoader.loadLibrary(caller, file);
    }

    private static void checkLink(Class caller, String library) {
        SecurityManager security = System.getSecurityManager();
        if (security != null && ClassLoader.loaderOf(caller) != null) security.checkLink(library);
    }
}
