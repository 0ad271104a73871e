package java.lang;

import java.util.Random;

/** The elementary functions. The transcendental ones are those of the C library. */
public final class Math {
    public static final double E = 2.718281828459045;
    public static final double PI = 3.141592653589793;

    private static Random generator;

    private Math() {}

    public static native double sin(double angle);

    public static native double cos(double angle);

    public static native double tan(double angle);

    public static native double asin(double value);

    public static native double acos(double value);

    public static native double atan(double value);

    public static native double atan2(double y, double x);

    public static native double exp(double value);

    public static native double log(double value);

    public static native double sqrt(double value);

    public static native double pow(double base, double exponent);

    public static native double IEEEremainder(double dividend, double divisor);

    public static native double rint(double value);

    public static double floor(double value) {
        return value > 0 && value < Integer.MAX_VALUE ? (int) value : roundDown(value);
    }

    public static double ceil(double value) { return -floor(-value); }

    private static native double roundDown(double value);

    public static int round(float value) { return (int) floor(value + 0.5f); }

    public static long round(double value) { return (long) floor(value + 0.5); }

    public static double toRadians(double degrees) { return degrees / 180.0 * PI; }

    public static double toDegrees(double radians) { return radians * 180.0 / PI; }

    public static double random() {
        if (generator == null) createGenerator();
        return generator.nextDouble();
    }

    private static synchronized void createGenerator() {
        if (generator == null) generator = new Random();
    }

    public static int abs(int value) { return value < 0 ? -value : value; }

    public static long abs(long value) { return value < 0 ? -value : value; }

    // Subtracting from zero, unlike negating, turns both zeros into the positive one.
    public static float abs(float value) { return value <= 0 ? 0 - value : value; }

    public static double abs(double value) { return value <= 0 ? 0 - value : value; }

    public static int max(int a, int b) { return a >= b ? a : b; }

    public static long max(long a, long b) { return a >= b ? a : b; }

    public static float max(float a, float b) { return (float) max((double) a, (double) b); }

    public static double max(double a, double b) {
        if (a > b) return a;
        if (a < b) return b;
        // What remains is a NaN, two zeros or equal values, and the sum is right for the first two.
        return a == b && a != 0 ? a : a + b;
    }

    public static int min(int a, int b) { return a <= b ? a : b; }

    public static long min(long a, long b) { return a <= b ? a : b; }

    public static float min(float a, float b) { return (float) min((double) a, (double) b); }

    public static double min(double a, double b) {
        if (a < b) return a;
        if (a > b) return b;
        return -max(-a, -b);
    }
}
