package com.kyx.jvm;

/**
 * Lets an application write records into the machine's trace.
 *
 * <p>When the trace option "applids" names applications, the machine replaces the bodies of {@link
 * #registerApplication} and of every {@code trace} method by its own code. Otherwise these bodies stand, and tracing
 * is off. The class must have no static initialiser that calls them: it runs before they are bound.
 */
public final class Trace {
    private Trace() {}

    /** Called by the machine at every start, before it binds the methods. The library has nothing to prepare. */
    private static void initializeTrace() {}

    /** The trace clock, in microseconds. */
    public static native long getMicros();

    /** Registers one format for each trace point, and answers the handle for {@code trace}: positive on success. */
    public static int registerApplication(String name, String[] templates) { return 0; }

    public static void trace(int handle, int point) {}

    public static void trace(int handle, int point, String s1) {}

    public static void trace(int handle, int point, String s1, String s2) {}

    public static void trace(int handle, int point, String s1, String s2, String s3) {}

    public static void trace(int handle, int point, Object o1) {}

    public static void trace(int handle, int point, Object o1, Object o2) {}

    public static void trace(int handle, int point, String s1, Object o1) {}

    public static void trace(int handle, int point, String s1, int i1) {}

    public static void trace(int handle, int point, int i1, String s1) {}

    public static void trace(int handle, int point, String s1, long l1) {}

    public static void trace(int handle, int point, String s1, double d1) {}

    public static void trace(int handle, int point, byte b1) {}

    public static void trace(int handle, int point, char c1) {}

    public static void trace(int handle, int point, int i1) {}

    public static void trace(int handle, int point, int i1, int i2) {}

    public static void trace(int handle, int point, int i1, int i2, int i3) {}

    public static void trace(int handle, int point, long l1) {}

    public static void trace(int handle, int point, long l1, long l2) {}

    public static void trace(int handle, int point, double d1) {}

    public static void trace(int handle, int point, double d1, double d2) {}
}
