package java.lang;

/** The functions of {@link Math}. Here too the transcendental ones are the C library's, within one unit of rounding. */
public final class StrictMath {
    public static final double E = Math.E;
    public static final double PI = Math.PI;

    private StrictMath() {}

    public static double sin(double angle) { return Math.sin(angle); }

    public static double cos(double angle) { return Math.cos(angle); }

    public static double tan(double angle) { return Math.tan(angle); }

    public static double asin(double value) { return Math.asin(value); }

    public static double acos(double value) { return Math.acos(value); }

    public static double atan(double value) { return Math.atan(value); }

    public static double atan2(double y, double x) { return Math.atan2(y, x); }

    public static double exp(double value) { return Math.exp(value); }

    public static double log(double value) { return Math.log(value); }

    public static double sqrt(double value) { return Math.sqrt(value); }

    public static double pow(double base, double exponent) { return Math.pow(base, exponent); }

    public static double IEEEremainder(double dividend, double divisor) {
        return Math.IEEEremainder(dividend, divisor);
    }

    public static double rint(double value) { return Math.rint(value); }

    public static double floor(double value) { return Math.floor(value); }

    public static double ceil(double value) { return Math.ceil(value); }

    public static int round(float value) { return Math.round(value); }

    public static long round(double value) { return Math.round(value); }

    public static double toRadians(double degrees) { return Math.toRadians(degrees); }

    public static double toDegrees(double radians) { return Math.toDegrees(radians); }

    public static double random() { return Math.random(); }

    public static int abs(int value) { return Math.abs(value); }

    public static long abs(long value) { return Math.abs(value); }

    public static float abs(float value) { return Math.abs(value); }

    public static double abs(double value) { return Math.abs(value); }

    public static int max(int a, int b) { return Math.max(a, b); }

    public static long max(long a, long b) { return Math.max(a, b); }

    public static float max(float a, float b) { return Math.max(a, b); }

    public static double max(double a, double b) { return Math.max(a, b); }

    public static int min(int a, int b) { return Math.min(a, b); }

    public static long min(long a, long b) { return Math.min(a, b); }

    public static float min(float a, float b) { return Math.min(a, b); }

    public static double min(double a, double b) { return Math.min(a, b); }
}
