import java.math.*;

/** BigDecimal: its text, its scale through arithmetic, every rounding mode, and what it refuses. */
public class Decimals {
    static void show(String value) { System.out.println(value); }

    static BigDecimal d(String text) { return new BigDecimal(text); }

    public static void main(String[] args) {
        String[] texts = {"123.4500", "-0.00012", "1.23E3", "1.23e-3", "+5", "-.5", "12.", "1E+2", "0.000"};
        StringBuffer parsed = new StringBuffer();
        for (int i = 0; i < texts.length; i++) parsed.append(d(texts[i]) + "/" + d(texts[i]).scale() + " ");
        show(parsed.toString().trim()); // expect: 123.4500/4 -0.00012/5 1230/0 0.00123/5 5/0 -0.5/1 12/0 100/0 0.000/3
        String[] bad = {"", "+", "+-1", "1e", "e5", ".", "1.-5", "1e+-5", "1..2", "abc", "1 "};
        int refused = 0;
        for (int i = 0; i < bad.length; i++) {
            try {
                d(bad[i]);
            } catch (NumberFormatException e) {
                refused++;
            }
        }
        show(refused + " of " + bad.length + " refused"); // expect: 11 of 11 refused

        show(new BigDecimal(0.1) + " " + new BigDecimal(100.0) + " " + new BigDecimal(-2.5) + " "
             + new BigDecimal(0.0));
        // expect: 0.1000000000000000055511151231257827021181583404541015625 100 -2.5 0
        show(BigDecimal.valueOf(12345, 3) + " " + BigDecimal.valueOf(-7) + " "
             + new BigDecimal(BigInteger.valueOf(10), 2));
        // expect: 12.345 -7 0.10

        BigDecimal a = d("1.25");
        show(a.add(d("0.5")) + " " + a.subtract(d("2")) + " " + a.multiply(d("1.5")) + " " + a.negate().abs() + " "
             + a.negate().signum() + " " + a.unscaledValue()); // expect: 1.75 -0.75 1.875 1.25 -1 125
        show(d("1").divide(d("3"), 5, BigDecimal.ROUND_HALF_UP) + " "
             + d("10.00").divide(d("3"), BigDecimal.ROUND_HALF_UP) + " "
             + d("1").divide(d("0.003"), 2, BigDecimal.ROUND_HALF_UP) + " "
             + d("-2").divide(d("3"), 2, BigDecimal.ROUND_FLOOR) + " "
             + d("-2").divide(d("3"), 2, BigDecimal.ROUND_CEILING) + " "
             + d("6").divide(d("-0.2"), 0, BigDecimal.ROUND_UNNECESSARY));
        // expect: 0.33333 3.33 333.33 -0.67 -0.66 -30

        // Each value rounded to a whole number in the modes UP, DOWN, CEILING, FLOOR, HALF_UP, HALF_DOWN and HALF_EVEN.
        String[] values = {"2.5", "3.5", "-2.5", "2.51", "-2.49", "7"};
        for (int i = 0; i < values.length; i++) {
            StringBuffer row = new StringBuffer(values[i] + ":");
            for (int mode = BigDecimal.ROUND_UP; mode <= BigDecimal.ROUND_HALF_EVEN; mode++) {
                row.append(' ').append(d(values[i]).setScale(0, mode));
            }
            show(row.toString());
        }
        // expect: 2.5: 3 2 3 2 3 2 2
        // expect: 3.5: 4 3 4 3 4 3 4
        // expect: -2.5: -3 -2 -2 -3 -3 -2 -2
        // expect: 2.51: 3 2 3 2 3 3 3
        // expect: -2.49: -3 -2 -2 -3 -2 -2 -2
        // expect: 7: 7 7 7 7 7 7 7
        show(d("1.05").setScale(1, BigDecimal.ROUND_HALF_EVEN) + " " + d("1.15").setScale(1, BigDecimal.ROUND_HALF_EVEN)
             + " " + a.setScale(4) + " " + d("12.5").movePointLeft(3) + " " + d("12.5").movePointRight(3) + " "
             + d("12.5").movePointRight(1) + " " + d("12.5").movePointLeft(-2));
        // expect: 1.0 1.2 1.2500 0.0125 12500 125 1250

        BigDecimal two = d("2.0");
        show(two.compareTo(d("2.00")) + " " + two.equals(d("2.00")) + " " + two.equals(d("2.0")) + " "
             + d("-3").compareTo(d("0.1")) + " " + d("0.1").compareTo(d("-3")) + " " + two.max(d("2.00")) + " "
             + d("1.9").min(two)); // expect: 0 false true -1 1 2.00 1.9
        show(d("-7.9").toBigInteger() + " " + d("-7.9").intValue() + " " + d("123456789012.5").longValue() + " "
             + d("0.125").doubleValue()); // expect: -7 -7 123456789012 0.125

        for (int i = 0; i < 6; i++) {
            try {
                switch (i) {
                case 0: a.setScale(1); break;
                case 1: a.divide(d("0.0"), 2, BigDecimal.ROUND_UP); break;
                case 2: a.divide(d("3"), 8); break;
                case 3: a.setScale(-1, BigDecimal.ROUND_UP); break;
                case 4: new BigDecimal(BigInteger.ONE, -1); break;
                default: new BigDecimal(Double.NaN); break;
                }
                show("allowed");
            } catch (RuntimeException e) {
                show(e.getClass().getName() + ": " + e.getMessage());
            }
        }
        // expect: java.lang.ArithmeticException: Rounding necessary
        // expect: java.lang.ArithmeticException: BigInteger divide by zero
        // expect: java.lang.IllegalArgumentException: Invalid rounding mode
        // expect: java.lang.ArithmeticException: Negative scale
        // expect: java.lang.NumberFormatException: Negative scale
        // expect: java.lang.NumberFormatException: Infinite or NaN
    }
}
