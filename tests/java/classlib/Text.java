// options: -Xcheck:jni
import java.util.*;

/** Strings, buffers, characters and numbers as text. */
public class Text {
    static void show(Object value) { System.out.println(value); }

    static String escaped(String text) {
        StringBuffer out = new StringBuffer();
        for (int i = 0; i < text.length(); i++) {
            char ch = text.charAt(i);
            out.append(ch < 128 ? "" + ch : "<" + Integer.toHexString(ch) + ">");
        }
        return out.toString();
    }

    public static void main(String[] args) throws Exception {
        windows();
        shortPaths();
        buffers();
        characters();
        integers();
        reals();
        encodings();
    }

    // A substring shares its array, so every operation must respect the window.
    static void windows() {
        String s = "xxabcabcxx".substring(2, 8);
        show(s.indexOf('x') + " " + s.lastIndexOf('x') + " " + s.indexOf("cx") + " " + s.indexOf("bc", 2) + " "
             + s.lastIndexOf("abc") + " " + s.indexOf("", 99) + " " + s.indexOf('a', Integer.MAX_VALUE) + " "
             + s.lastIndexOf('a', -5)); // expect: -1 -1 -1 4 3 6 -1 -1
        show(s.equals("abcabc") + " " + (s.hashCode() == "abcabc".hashCode()) + " " + s.compareTo("abd") + " "
             + s.endsWith("xabcabc") + " " + (s.intern() == "abcabc")); // expect: true true -1 false true
        show(s.replace('b', '-').concat(" \t").trim().toUpperCase() + "hello".hashCode()); // expect: A-CA-C99162322
        String longer = "a string that is long enough for the natives, and more".substring(2, 44);
        String twin = new String(longer.toCharArray());
        show(longer.equals(twin) + " " + longer.hashCode() + " " + longer.compareTo(twin.replace('v', 'x')) + " "
             + longer.compareTo(twin + ",") + " " + longer.indexOf('v') + " " + longer.indexOf(',') + " "
             + longer.indexOf(0x10000 + 'v') + " " + longer.indexOf("natives,"));
        // expect: true -694349762 -2 -1 39 -1 -1 -1
        StringBuffer built = new StringBuffer();
        for (int i = 0; i < 40; i++) built.append("window ").append(i).append(';');
        String wide = built.toString().substring(3);
        String wideTwin = new String(wide.toCharArray());
        show(wide.length() + " " + wide.equals(wideTwin) + " " + wide.hashCode() + " "
             + wide.compareTo(wideTwin.replace('9', '8')) + " " + wide.indexOf('9') + " " + wide.indexOf("w 39;") + " "
             + wide.indexOf("w 40;") + " " + wide.indexOf("dow 1") + " " + wide.substring(380).indexOf("w 39;"));
        // expect: 387 true 789293814 1 85 382 -1 9 2
        // One character below 128 is shared, and interned; others are windows as usual.
        String accented = "a\u00e9".substring(1, 2);
        show((s.substring(1, 2) == "b") + " " + (s.substring(3, 4) == s.substring(0, 1)) + " " + (accented == "\u00e9")
             + " " + accented.equals("\u00e9") + " " + s.substring(5, 6).length() + s.substring(1, 2).hashCode());
        // expect: true true false true 198
        try {
            s.charAt(6);
        } catch (StringIndexOutOfBoundsException e) {
            show(e.getMessage()); // expect: String index out of range: 6
        }
        StringTokenizer tokens = new StringTokenizer("a,,b|c", ",|", true);
        show(tokens.countTokens() + " " + Collections.list(tokens)); // expect: 6 [a, ,, ,, b, |, c]
    }

    // The quick paths for one character answer as the general ones do: in a window on a shared array, at the bounds,
    // with ranges whose length overflows, and for arguments that are not strings.
    static void shortPaths() {
        String window = "x{a\u00e9}y".substring(1, 5);
        int[][] ranges = {{0, 1}, {3, 4}, {2, 3}, {0, 4}, {4, 4}, {4, 5}, {-1, 0}, {2, 1}, {3, 5},
                          {Integer.MAX_VALUE, Integer.MIN_VALUE}, {Integer.MIN_VALUE, Integer.MIN_VALUE + 1}};
        List parts = new ArrayList();
        for (int i = 0; i < ranges.length; i++) {
            try {
                String part = window.substring(ranges[i][0], ranges[i][1]);
                parts.add(escaped(part) + (part == window ? " itself" : part == part.intern() ? " shared" : ""));
            } catch (StringIndexOutOfBoundsException e) {
                parts.add(e.getMessage().substring(e.getMessage().indexOf(':') + 2));
            }
        }
        show(parts);
        // expect: [{ shared, }, <e9>, {a<e9>} itself, , 5, -1, -1, 5, 1, -2147483648]
        String one = new String("{");
        show((one.substring(0, 1) == one) + " " + (one.substring(0) == one) + " " + (one.substring(1) == one) + " "
             + one.substring(1).length()); // expect: true true false 0

        String digits = "x0123456789".substring(1);
        Object[][] pairs = {{"{", one}, {"{", "}"}, {"", new String("")}, {"a", "ab"},
                            {window.substring(1, 2), "a"}, {window.substring(2, 3), "\u00e9"},
                            {window.substring(2, 3), "\u00e8"}, {"a", new StringBuffer("a")}, {"a", null},
                            {window, "{a\u00e9}"}, {window, "{a\u00e9]"}, {digits, "0123456789"},
                            {digits, "0123456780"}};
        StringBuffer answers = new StringBuffer();
        for (int i = 0; i < pairs.length; i++) answers.append(pairs[i][0].equals(pairs[i][1]) ? 'T' : 'f');
        show(answers); // expect: TfTfTTfffTfTf
        show(window.substring(0, 1).hashCode() + " " + one.hashCode() + " " + "".hashCode() + " "
             + window.substring(2, 3).hashCode() + " " + (digits.hashCode() == "0123456789".hashCode()) + " "
             + digits.indexOf('9') + digits.indexOf('x')); // expect: 123 123 0 233 true 9-1

        int[] numbers = {0, 7, -7, 10, 99, -99, 100, -100, 12345, 100000, 999999999, Integer.MAX_VALUE,
                         Integer.MIN_VALUE, -1000000000};
        StringBuffer printed = new StringBuffer(0);
        for (int i = 0; i < numbers.length; i++) {
            String alone = Integer.toString(numbers[i]);
            String appended = new StringBuffer(i).append(numbers[i]).toString();
            printed.append(i == 0 ? "" : " ").append(alone.equals(appended) ? alone : alone + "!=" + appended);
        }
        show(printed);
        // expect: 0 7 -7 10 99 -99 100 -100 12345 100000 999999999 2147483647 -2147483648 -1000000000
        show(Long.toString(Long.MIN_VALUE) + " " + Long.toString(-1000000000000L) + " " + Long.toString(4294967296L)
             + " " + (Integer.MIN_VALUE * 10L)); // expect: -9223372036854775808 -1000000000000 4294967296 -21474836480

        // A buffer grows for a number only when the number does not fit, and by the usual steps.
        StringBuffer exact = new StringBuffer(5).append(12345);
        StringBuffer tooShort = new StringBuffer(4).append(12345);
        StringBuffer shared = new StringBuffer(12).append(-1);
        String before = shared.toString();
        shared.append(Integer.MIN_VALUE);
        show(exact.capacity() + " " + tooShort.capacity() + " " + shared.capacity() + " " + before + " " + shared);
        // expect: 5 10 26 -1 -1-2147483648

        StringBuffer growing = new StringBuffer(0);
        String lent = growing.append("a").toString();
        growing.append("").append("b").append((String) null).append("cd");
        show(lent + " " + growing + " " + growing.capacity()); // expect: a abnullcd 14
    }

    // No change to a buffer may show in a string that was taken from it.
    static void buffers() {
        StringBuffer b = new StringBuffer("abcdef");
        List taken = new ArrayList();
        taken.add(b.toString());
        b.setLength(3);
        taken.add(b.append(-12).toString());
        taken.add(b.reverse().toString());
        taken.add(b.insert(1, 2.5).toString());
        taken.add(b.delete(2, 99).toString());
        b.setCharAt(0, '!');
        taken.add(b.replace(1, 2, "long enough to make the array grow").deleteCharAt(1).substring(0, 4));
        show(taken); // expect: [abcdef, abc-12, 21-cba, 22.51-cba, 22, !ong]
    }

    static void characters() {
        show(escaped("stra\u00dfe \u00ff".toUpperCase() + "\u03a3\u039f\u03a3".toLowerCase()));
        // expect: STRASSE <178><3c3><3bf><3c2>
        show(Character.digit('\u0663', 10) + " " + Character.digit('\uff21', 16) + " " + Character.digit('\u2167', 10)
             + " " + Character.getNumericValue('\u2167') + " " + Character.getNumericValue('\u00bd'));
        // expect: 3 10 -1 8 -2
        show(Character.isLetter('\u4e2d') + " " + Character.isWhitespace('\u00a0') + " "
             + Character.isJavaIdentifierStart('\u20ac') + " " + "\u00c9a".equalsIgnoreCase("\u00e9A"));
        // expect: true false true true
        show(Character.getDirectionality('\u05d0') + " " + Character.isMirrored('(') + " " + Character.isMirrored('*'));
        // expect: 1 true false
    }

    static void integers() {
        String[] texts = {"-2147483648", "2147483648", "+1", "-", "", " 1", "007", "-0x1F", "#ff", "0x-1", "08"};
        List parsed = new ArrayList();
        for (int i = 0; i < texts.length; i++) {
            try {
                parsed.add(i < 7 ? Integer.valueOf(texts[i]) : Integer.decode(texts[i]));
            } catch (NumberFormatException e) {
                parsed.add("no");
            }
        }
        show(parsed); // expect: [-2147483648, no, no, no, no, no, 7, -31, 255, no, no]
        show(Integer.toString(-255, 16) + " " + Integer.toOctalString(-1) + " " + Long.toString(Long.MIN_VALUE, 36));
        // expect: -ff 37777777777 -1y2p0ij32e8e8
        List refusals = new ArrayList();
        try { Integer.parseInt("7", 1); } catch (NumberFormatException e) { refusals.add(e.getMessage()); }
        try { Long.parseLong("7", 37); } catch (NumberFormatException e) { refusals.add(e.getMessage()); }
        try { Byte.parseByte("128"); } catch (NumberFormatException e) { refusals.add(e.getMessage()); }
        try { Short.parseShort("-8001", 16); } catch (NumberFormatException e) { refusals.add(e.getMessage()); }
        try { Byte.decode("0x80"); } catch (NumberFormatException e) { refusals.add(e.getMessage()); }
        try { Short.parseShort("99999999999"); } catch (NumberFormatException e) { refusals.add(e.getMessage()); }
        for (int i = 0; i < refusals.size(); i++) show(refusals.get(i));
        // expect: radix 1 less than Character.MIN_RADIX
        // expect: radix 37 greater than Character.MAX_RADIX
        // expect: Value out of range. Value:"128" Radix:10
        // expect: Value out of range. Value:"-8001" Radix:16
        // expect: Value 128 out of range from input 0x80
        // expect: For input string: "99999999999"
    }

    static void reals() {
        String[] texts = {" 1.e1f ", ".5", "-0", "1e999", "1e-999", "-Infinity", ".", "1e", "0x1p1", "inf", "NaNd"};
        List parsed = new ArrayList();
        for (int i = 0; i < texts.length; i++) {
            try {
                parsed.add(Double.valueOf(texts[i]));
            } catch (NumberFormatException e) {
                parsed.add("no");
            }
        }
        show(parsed); // expect: [10.0, 0.5, -0.0, Infinity, 0.0, -Infinity, no, no, no, no, no]
        show(Double.MIN_VALUE + " " + Float.toString(Float.MIN_VALUE) + " " + Float.toString(0.1f) + " "
             + Float.parseFloat("1.00000017881393421514957253748434595763683319091796875001"));
        // expect: 4.9E-324 1.4E-45 0.1 1.0000001
        show(Math.max(-0.0, 0.0) + " " + Math.min(0.0, -0.0) + " " + Math.min(1, Double.NaN) + " " + Math.ceil(-0.5)
             + " " + Math.floor(-0.5) + " " + Math.round(-2.5) + " " + Math.rint(2.5) + " " + Math.pow(1, Double.NaN));
        // expect: 0.0 -0.0 NaN -0.0 -1.0 -2 2.0 NaN
        Random random = new Random(42);
        show(random.nextInt() + " " + random.nextInt(10) + " " + new Random(42).nextDouble() + " "
             + (float) new Random(42).nextGaussian()); // expect: -1170105035 3 0.7275636800328681 1.1419053
        show(new Date(951827696789L) + " / " + new Date(-1));
        // expect: Tue Feb 29 12:34:56 GMT 2000 / Wed Dec 31 23:59:59 GMT 1969
    }

    static void encodings() throws Exception {
        String text = "a\u00e9\u20ac\ud83d\ude00\ud800";
        String[] names = {"utf8", "ISO8859_1", "US-ASCII"};
        for (int i = 0; i < names.length; i++) show(escaped(new String(text.getBytes(names[i]), names[i])));
        // expect: a<e9><20ac><d83d><de00>?
        // expect: a<e9>???
        // expect: a????
        System.out.print('\ud83d');
        System.out.println('\ude00'); // expect: 😀
    }
}
