// options:
// options: -Xdebug

/** The results that differ from what the processor gives by itself. */
public class ArithmeticCorners {
    static int minInt = Integer.MIN_VALUE, minusOne = -1, sixtyFive = 65;
    static long minLong = Long.MIN_VALUE, one = 1;
    static float notANumber = Float.NaN;
    static double huge = 1e19, minusSix = -6.0;

    public static void main(String[] args) {
        System.out.println(minInt / minusOne); // expect: -2147483648
        System.out.println(minLong % minusOne); // expect: 0
        System.out.println(one << sixtyFive); // expect: 2
        System.out.println((int) notANumber); // expect: 0
        System.out.println((long) huge); // expect: 9223372036854775807
        System.out.println(minusSix % 3.0); // expect: -0.0
    }
}
