// options: -Xverify:all
// Each folded expression is compared with the same one computed at run time.
public class ConstantFolding {
    interface Limits {
        int DOUBLED = Lazy.BASE * 2;
        String NAME = "n" + DOUBLED + 'c' + 1.5f + true + (char) 65 + (byte) 200;
    }

    static class Lazy {
        static final int BASE = 21;
        static final Object NOT_CONSTANT = "text";
        static { System.out.println("initialised"); }
    }

    static class Circle {
        static final int FIRST = Circle.SECOND + 1;
        static final int SECOND = FIRST + 1;
    }

    static abstract class Early {
        Early() { peek(); }
        abstract void peek();
    }

    static class Late extends Early {
        final int constant = 5;
        final int computed = "12345".length();
        void peek() { System.out.println(constant + " " + this.constant + " " + computed); }
    }

    static int i(int value) { return value; }
    static long l(long value) { return value; }
    static float f(float value) { return value; }
    static double d(double value) { return value; }

    static void same(String folded, String computed) {
        System.out.println(folded.equals(computed) ? folded : folded + " is not " + computed);
    }

    public static void main(String[] args) {
        same("" + (2147483647 + 1) + -2147483648 / -1, "" + (i(2147483647) + 1) + i(-2147483648) / -1);
        // expect: -2147483648-2147483648
        same("" + -7 / 2 + -7 % 2 + Long.MIN_VALUE % -1, "" + i(-7) / 2 + i(-7) % 2 + l(Long.MIN_VALUE) % -1);
        // expect: -3-10
        same((1 << 33) + " " + (1L << 33) + " " + (-1 >>> 28L) + " " + (-1L >>> -4) + " " + (-16 >> 2),
             (i(1) << 33) + " " + (l(1) << 33) + " " + (-1 >>> l(28)) + " " + (l(-1) >>> -4) + " " + (i(-16) >> 2));
        // expect: 2 8589934592 15 15 -4
        same((int) 1e20 + " " + (long) -1e30f + " " + (int) (0.0 / 0) + " " + (short) 1e10 + " " + (int) (char) -1.5,
             (int) d(1e20) + " " + (long) f(-1e30f) + " " + (int) d(0.0 / 0) + " " + (short) d(1e10) + " "
                 + (int) (char) d(-1.5));
        // expect: 2147483647 -9223372036854775808 0 -1 65535
        same(0.1f + 0.2f + " " + (0.1 + 0.2) + " " + -0.0 + " " + 1 / -0f + " " + -5.5 % 2 + " " + (float) 16777217,
             f(0.1f) + 0.2f + " " + (d(0.1) + 0.2) + " " + -d(0) + " " + 1 / -f(0) + " " + d(-5.5) % 2 + " "
                 + (float) i(16777217));
        // expect: 0.3 0.30000000000000004 -0.0 -Infinity -1.5 1.6777216E7
        same(1e7 + " " + 9999999.0 + " " + 0.001 + " " + 0.0001, d(1e7) + " " + d(9999999) + " " + d(0.001) + " " + d(1e-4));
        // expect: 1.0E7 9999999.0 0.001 1.0E-4
        same("" + (0.0 == -0.0) + (Float.NaN >= 0) + (Double.NaN != Double.NaN) + (16777217 == 16777216f),
             "" + (d(0) == -0.0) + (f(Float.NaN) >= 0) + (d(Double.NaN) != Double.NaN) + (i(16777217) == 16777216f));
        // expect: truefalsetruetrue

        try {
            System.out.println(1 / 0);
        } catch (ArithmeticException e) {
            System.out.println("thrown at run time"); // expect: thrown at run time
        }

        final String prefix = "n4";
        String variable = prefix;
        System.out.println(Limits.NAME == prefix + "2c1.5trueA-56"); // expect: true
        System.out.println("n42" == variable + 2); // expect: false
        Lazy none = null;
        System.out.println(none.BASE); // expect: 21
        System.out.println(Lazy.NOT_CONSTANT); // expect: initialised
        // expect: text
        System.out.println(Circle.FIRST + " " + Circle.SECOND); // expect: 1 2
        new Late(); // expect: 5 5 0
    }
}
