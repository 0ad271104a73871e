import java.text.*;

/** Decimal and choice formats: patterns, rounding half to even, grouping, exponents, symbols, and reading back. */
public class NumberFormats {
    static void show(Object value) { System.out.println(value); }

    public static void main(String[] args) throws Exception {
        writing();
        patterns();
        refusals();
        reading();
        symbols();
        choices();
    }

    static void writing() {
        Object[][] cases = {
            // A double is rounded as the decimal that it prints as.
            {"#,##0.00", new Double(1234.565)}, {"#,##0.00", new Double(1234.575)}, {"#,##0.00", new Double(0.125)},
            {"0.#", new Double(0.05)}, {"0.#", new Double(0.06)}, {"#", new Double(0.5)}, {"#", new Double(2.5)},
            {"#", new Double(3.5)}, {"#,##0.###", new Double(-0.0)}, {"0.00", new Double(-0.001)},
            {"#,##0", new Long(1234567)}, {"#,##,##0", new Long(12345678)}, {"#,####", new Long(12345678)},
            {"00000", new Long(42)}, {"#,##0", new Long(Long.MIN_VALUE)},
            {"0.000E00", new Long(12345)}, {"##0.##E0", new Long(12345)}, {"##0.##E0", new Double(0.00123)},
            {"00.###E0", new Double(0.00123)}, {"0.###E0", new Double(0)}, {"0.###E0", new Double(-1234.5)},
            {"#%", new Double(0.125)}, {"#\u2030", new Double(0.5)}, {"#,##0%", new Long(Long.MAX_VALUE)},
            {"\u00a4#,##0.00;(\u00a4#,##0.00)", new Double(-1234.5)}, {"\u00a4\u00a4 0.00", new Double(1.5)},
            {"0 o''clock", new Long(5)}, {"'#'0;'#'-0", new Long(-7)},
            {"#,##0.0", new Double(Double.NaN)}, {"#,##0.0", new Double(Double.NEGATIVE_INFINITY)}};
        StringBuffer line = new StringBuffer();
        for (int i = 0; i < cases.length; i++) {
            line.append(i % 7 == 0 ? "" : " | ").append(new DecimalFormat((String) cases[i][0]).format(cases[i][1]));
            if (i % 7 == 6 || i == cases.length - 1) {
                show(line);
                line.setLength(0);
            }
        }
        // expect: 1,234.56 | 1,234.58 | 0.12 | 0 | 0.1 | 0 | 2
        // expect: 4 | -0 | -0.00 | 1,234,567 | 12,345,678 | 1234,5678 | 00042
        // expect: -9,223,372,036,854,775,808 | 1.234E04 | 12.345E3 | 1.23E-3 | 12.3E-4 | 0E0 | -1.234E3
        // expect: 12% | 500‰ | 922,337,203,685,477,600,000% | ($1,234.50) | USD 1.50 | 5 o'clock | #-7
        // expect: � | -∞

        DecimalFormat shortened = new DecimalFormat("0");
        shortened.setMaximumIntegerDigits(2);
        NumberFormat integers = NumberFormat.getIntegerInstance();
        show(shortened.format(1997) + " " + integers.format(2.5) + " " + integers.format(3.5) + " "
             + NumberFormat.getPercentInstance().format(0.5) + " " + NumberFormat.getInstance().format(-1234.56789)
             + " " + NumberFormat.getCurrencyInstance().format(0.125));
        // expect: 97 2 4 50% -1,234.568 $0.12
        FieldPosition fraction = new FieldPosition(NumberFormat.FRACTION_FIELD);
        FieldPosition integer = new FieldPosition(NumberFormat.INTEGER_FIELD);
        StringBuffer out = new StringBuffer("at ");
        new DecimalFormat("#,##0.00").format(-1234.5, out, fraction);
        new DecimalFormat("#,##0.00").format(-1234.5, new StringBuffer("at "), integer);
        show(out + " " + fraction.getBeginIndex() + "-" + fraction.getEndIndex() + " " + integer.getBeginIndex() + "-"
             + integer.getEndIndex()); // expect: at -1,234.50 10-12 4-9
    }

    static void patterns() {
        String[] patterns = {"0.00", "#,##0.###", "#,##0.00;(#,##0.00)", "'#'0", "0.###E0", "##0.##E0", "#%",
                             "\u00a4#,##0.00", "#,##0.;-#,##0."};
        StringBuffer line = new StringBuffer();
        for (int i = 0; i < patterns.length; i++) line.append(' ').append(new DecimalFormat(patterns[i]).toPattern());
        show(line); // expect:  #0.00 #,##0.### #,##0.00;(#,##0.00) '#'#0 0.###E0 ##0.##E0 #% ¤#,##0.00 #,##0.
        DecimalFormat format = new DecimalFormat("#,##0.00");
        format.setPositivePrefix("+");
        format.setGroupingSize(4);
        format.setMultiplier(10);
        show(format.toPattern() + " " + format.format(123456.789) + " " + format.format(-1));
        // expect: +#,###0.00;-#,###0.00 +123,4567.89 -10.00
        show(format.getMinimumIntegerDigits() + " " + format.getMaximumFractionDigits() + " "
             + format.isDecimalSeparatorAlwaysShown() + " " + new DecimalFormat("0.").isDecimalSeparatorAlwaysShown()
             + " " + new DecimalFormat("0.").format(3) + " " + new DecimalFormat("#,##0.00").equals(new DecimalFormat("#,##0.00")));
        // expect: 1 2 false true 3. true
    }

    static void refusals() {
        String[] patterns = {"#.#.#", "#,##0,", "0.#0", "0#", "%0%", "0;0;0", "0E", "'0"};
        for (int i = 0; i < patterns.length; i++) {
            try {
                show("accepted " + new DecimalFormat(patterns[i]).toPattern());
            } catch (IllegalArgumentException refused) {
                show(refused.getMessage());
            }
        }
        // expect: Multiple decimal separators in pattern "#.#.#"
        // expect: Malformed pattern "#,##0,"
        // expect: Unexpected '0' in pattern "0.#0"
        // expect: Malformed pattern "0#"
        // expect: Too many percent/permille characters in pattern "%0%"
        // expect: Unquoted special character ';' in pattern "0;0;0"
        // expect: Malformed exponential pattern "0E"
        // expect: Malformed pattern "'0"
        try {
            NumberFormat.getInstance().format("12");
        } catch (IllegalArgumentException refused) {
            show(refused.getMessage()); // expect: Cannot format given Object as a Number
        }
    }

    static String read(NumberFormat format, String text) {
        ParsePosition position = new ParsePosition(0);
        Number number = format.parse(text, position);
        String kind = number == null ? "" : number instanceof Long ? "L" : "D";
        return number + kind + "@" + (number == null ? position.getErrorIndex() : position.getIndex());
    }

    static void reading() {
        NumberFormat plain = NumberFormat.getInstance();
        String[] texts = {"1,234.5", "1,234", "-0", "12abc", "abc", "1E3", "1.5E-2", "2E+3", "1,", "\u221e",
                          "9223372036854775808", "-9223372036854775808"};
        StringBuffer line = new StringBuffer();
        for (int i = 0; i < texts.length; i++) line.append(' ').append(read(plain, texts[i]));
        show(line);
        // expect:  1234.5D@7 1234L@5 -0.0D@2 12L@2 null@0 1000L@3 0.015D@6 2L@1 1L@1 InfinityD@1 9.223372036854776E18D@19 -9223372036854775808L@20
        NumberFormat ungrouped = NumberFormat.getInstance();
        ungrouped.setGroupingUsed(false);
        show(read(NumberFormat.getCurrencyInstance(), "($1,234.50)") + " " + read(NumberFormat.getCurrencyInstance(), "1.00")
             + " " + read(NumberFormat.getPercentInstance(), "25%") + " " + read(NumberFormat.getPercentInstance(), "200%")
             + " " + read(NumberFormat.getIntegerInstance(), "3.75") + " " + read(ungrouped, "1,234.5")
             + " " + read(new DecimalFormat("0 units"), "12 unit"));
        // expect: -1234.5D@11 null@0 0.25D@3 2L@4 3L@1 1L@1 null@2
        try {
            plain.parse("x1");
        } catch (ParseException refused) {
            show(refused.getMessage() + " at " + refused.getErrorOffset()); // expect: Unparseable number: "x1" at 0
        }
    }

    static void symbols() throws ParseException {
        DecimalFormatSymbols european = new DecimalFormatSymbols();
        european.setDecimalSeparator(',');
        european.setGroupingSeparator('.');
        european.setMinusSign('~');
        DecimalFormat format = new DecimalFormat("#,##0.00", european);
        show(format.format(-1234.5) + " " + format.toLocalizedPattern() + " " + format.parse("~1.234,5"));
        // expect: ~1.234,50 #.##0,00 -1234.5
        format.applyLocalizedPattern("#.##0,0");
        show(format.toPattern() + " " + format.format(0.25) + " " + new DecimalFormatSymbols().getPerMill());
        // expect: #,##0.0 0,2 ‰
    }

    static void choices() {
        ChoiceFormat files = new ChoiceFormat("0#none|1#one|1<many");
        double[] numbers = {-1, 0, 1, 1.5, 2};
        StringBuffer line = new StringBuffer(files.toPattern());
        for (int i = 0; i < numbers.length; i++) line.append(' ').append(files.format(numbers[i]));
        show(line); // expect: 0.0#none|1.0#one|1.0<many none none one many many
        ChoiceFormat signs = new ChoiceFormat("-\u221e#negative|0#zero|0<'<'positive");
        show(signs.format(-5) + " " + signs.format(0) + " " + signs.format(1e-300) + " " + signs.toPattern());
        // An infinite limit is written with "<", which reads back as the same limit.
        // expect: negative zero <positive -∞<negative|0.0#zero|0.0<'<positive'
        show(files.parse("many", new ParsePosition(0)) + " " + files.parse("one more", new ParsePosition(0)) + " "
             + ChoiceFormat.previousDouble(1.0) + " " + new ChoiceFormat(new double[] {0, 1}, new String[] {"a", "b"}).format(7));
        // expect: 1.0000000000000002 1.0 0.9999999999999999 b
        String[] malformed = {"1#a|0#b", "x#a"};
        for (int i = 0; i < malformed.length; i++) {
            try {
                show("accepted " + new ChoiceFormat(malformed[i]).toPattern());
            } catch (IllegalArgumentException refused) {
                show(refused.getClass().getName());
            }
        }
        // expect: java.lang.IllegalArgumentException
        // expect: java.lang.NumberFormatException
    }
}
