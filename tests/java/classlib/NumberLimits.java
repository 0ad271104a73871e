import java.math.*;
import java.text.*;

/**
 * Decimals of the largest scales and integers of the longest bit lengths: what can be held is answered at once, even
 * where a power of ten as long as the scale would give it, and what cannot is refused with the API's exception
 * before any such power is built.
 */
public class NumberLimits {
    static final int MAX = Integer.MAX_VALUE;
    static final int MIN = Integer.MIN_VALUE;
    static final BigDecimal ONE = new BigDecimal("1");
    static final BigDecimal TINY = new BigDecimal("1e-2147483647");

    abstract static class Case {
        final String name;

        Case(String name) { this.name = name; }

        abstract Object run() throws Exception;
    }

    static String scaled(BigDecimal value) { return value.unscaledValue() + "/" + value.scale(); }

    public static void main(String[] args) {
        Case[] cases = {
            new Case("1e2147483647") { Object run() { return new BigDecimal("1e2147483647"); } },
            // expect: 1e2147483647: java.lang.NumberFormatException
            new Case("-7E+700000000") { Object run() { return new BigDecimal("-7E+700000000"); } },
            // expect: -7E+700000000: java.lang.NumberFormatException
            new Case("0e2147483647") { Object run() { return scaled(new BigDecimal("0e2147483647")); } },
            // expect: 0e2147483647: 0/0
            new Case("1e-2147483647") { Object run() { return scaled(TINY); } },
            // expect: 1e-2147483647: 1/2147483647
            new Case("0.5e-2147483647") { Object run() { return new BigDecimal("0.5e-2147483647"); } },
            // expect: 0.5e-2147483647: java.lang.NumberFormatException
            new Case("compared") {
                Object run() {
                    BigDecimal same = new BigDecimal("100e-2147483647");
                    return TINY.compareTo(ONE) + " " + ONE.compareTo(TINY) + " " + TINY.negate().compareTo(TINY) + " "
                        + same.compareTo(new BigDecimal("1e-2147483645")) + " "
                        + TINY.compareTo(new BigDecimal("1e-2147483646")) + " " + TINY.max(ONE);
                }
            },
            // expect: compared: -1 1 -1 0 -1 1
            new Case("converted") {
                Object run() {
                    return TINY.doubleValue() + " " + TINY.floatValue() + " " + TINY.toBigInteger() + " "
                        + TINY.negate().longValue() + " " + new BigDecimal("-123456789e-3").toBigInteger() + " "
                        + new BigDecimal("15e-1").doubleValue();
                }
            },
            // expect: converted: 0.0 0.0 0 0 -123456 1.5
            new Case("text") { Object run() { return TINY.toString(); } },
            // expect: text: java.lang.OutOfMemoryError
            new Case("rounded") {
                Object run() {
                    return TINY.setScale(0, BigDecimal.ROUND_UP) + " " + TINY.setScale(0, BigDecimal.ROUND_DOWN) + " "
                        + TINY.setScale(3, BigDecimal.ROUND_HALF_UP) + " "
                        + TINY.negate().setScale(0, BigDecimal.ROUND_FLOOR) + " "
                        + TINY.negate().setScale(0, BigDecimal.ROUND_CEILING) + " "
                        + TINY.divide(new BigDecimal("3e-2147483647"), 2, BigDecimal.ROUND_HALF_EVEN);
                }
            },
            // expect: rounded: 1 0 0.000 -1 0 0.33
            new Case("rounding necessary") { Object run() { return TINY.setScale(5); } },
            // expect: rounding necessary: java.lang.ArithmeticException
            new Case("setScale(MAX)") { Object run() { return ONE.setScale(MAX); } },
            // expect: setScale(MAX): java.lang.ArithmeticException
            new Case("zero setScale(MAX)") { Object run() { return scaled(new BigDecimal("0").setScale(MAX)); } },
            // expect: zero setScale(MAX): 0/2147483647
            new Case("add") { Object run() { return TINY.add(ONE); } },
            // expect: add: java.lang.ArithmeticException
            new Case("movePointRight(MAX)") { Object run() { return ONE.movePointRight(MAX); } },
            // expect: movePointRight(MAX): java.lang.ArithmeticException
            new Case("movePointLeft(MIN)") { Object run() { return ONE.movePointLeft(MIN); } },
            // expect: movePointLeft(MIN): java.lang.ArithmeticException
            new Case("movePointRight(MIN)") { Object run() { return ONE.movePointRight(MIN); } },
            // expect: movePointRight(MIN): java.lang.ArithmeticException
            new Case("movePointLeft(MAX)") { Object run() { return scaled(ONE.movePointLeft(MAX)); } },
            // expect: movePointLeft(MAX): 1/2147483647
            new Case("divide at scale MAX") { Object run() { return ONE.divide(ONE, MAX, BigDecimal.ROUND_DOWN); } },
            // expect: divide at scale MAX: java.lang.ArithmeticException
            new Case("zero divided at scale MAX") {
                Object run() { return scaled(new BigDecimal("0").divide(ONE, MAX, BigDecimal.ROUND_DOWN)); }
            },
            // expect: zero divided at scale MAX: 0/2147483647
            new Case("multiply") { Object run() { return TINY.multiply(TINY); } },
            // expect: multiply: java.lang.ArithmeticException
            new Case("shiftLeft(MAX)") { Object run() { return BigInteger.ONE.shiftLeft(MAX); } },
            // expect: shiftLeft(MAX): java.lang.ArithmeticException
            new Case("shiftRight(MIN)") { Object run() { return BigInteger.valueOf(-1).shiftRight(MIN); } },
            // expect: shiftRight(MIN): java.lang.ArithmeticException
            new Case("shiftLeft(MIN)") {
                Object run() { return BigInteger.ONE.shiftLeft(MIN) + " " + BigInteger.valueOf(-5).shiftLeft(MIN); }
            },
            // expect: shiftLeft(MIN): 0 -1
            new Case("bits") {
                Object run() {
                    BigInteger one = BigInteger.ONE;
                    return one.clearBit(MAX) + " " + BigInteger.valueOf(-1).setBit(MAX) + " " + one.testBit(MAX) + " "
                        + one.shiftLeft(1000000).bitLength();
                }
            },
            // expect: bits: 1 -1 false 1000001
            new Case("setBit(MAX)") { Object run() { return BigInteger.ONE.setBit(MAX); } },
            // expect: setBit(MAX): java.lang.ArithmeticException
            new Case("flipBit(MAX)") { Object run() { return BigInteger.valueOf(-1).flipBit(MAX); } },
            // expect: flipBit(MAX): java.lang.ArithmeticException
            new Case("2 pow MAX") { Object run() { return BigInteger.valueOf(2).pow(MAX); } },
            // expect: 2 pow MAX: java.lang.ArithmeticException
            new Case("10 pow 700000000") { Object run() { return BigInteger.valueOf(10).pow(700000000); } },
            // expect: 10 pow 700000000: java.lang.ArithmeticException
            new Case("small pow MAX") {
                Object run() {
                    return BigInteger.valueOf(-1).pow(MAX) + " " + BigInteger.valueOf(-1).pow(MAX - 1) + " "
                        + BigInteger.ONE.pow(MAX) + " " + BigInteger.ZERO.pow(MAX) + " " + BigInteger.valueOf(-3).pow(3);
                }
            },
            // expect: small pow MAX: -1 1 1 0 -27
            new Case("format {MAX}") {
                Object run() { return new MessageFormat("a{2147483647}").format(new Object[1]); }
            },
            // expect: format {MAX}: a{2147483647}
            new Case("parse {MAX}") {
                Object run() throws Exception { return new MessageFormat("a{2147483647}").parse("ab"); }
            },
            // expect: parse {MAX}: java.lang.IllegalArgumentException
            new Case("formats by argument {MAX}") {
                Object run() { return new MessageFormat("{2147483647}").getFormatsByArgumentIndex(); }
            },
            // expect: formats by argument {MAX}: java.lang.IllegalArgumentException
            new Case("parse {3}-{1}") {
                Object run() throws Exception {
                    Object[] read = new MessageFormat("{3}-{1}").parse("x-y");
                    return read.length + " " + read[3] + " " + read[1] + " " + read[0];
                }
            },
            // expect: parse {3}-{1}: 4 x y null
        };
        for (int i = 0; i < cases.length; i++) {
            String result;
            try {
                result = String.valueOf(cases[i].run());
            } catch (Throwable refused) {
                result = refused.getClass().getName();
            }
            System.out.println(cases[i].name + ": " + result);
        }
    }
}
