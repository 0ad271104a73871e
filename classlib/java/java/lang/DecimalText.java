package java.lang;

/** The syntax of floating-point numbers, which is narrower than what the native conversion would accept. */
final class DecimalText {
    private DecimalText() {}

    /** Answers the number without the blanks around it and without a type suffix. */
    static String check(String original) throws NumberFormatException {
        String text = original.trim();
        if (text.length() == 0) throw new NumberFormatException("empty String");
        int start = skipOneOf("+-", text, 0);
        String unsigned = text.substring(start);
        if (unsigned.equals("NaN") || unsigned.equals("Infinity")) return text;

        int wholeEnd = skipDigits(text, start);
        int fractionStart = skipOneOf(".", text, wholeEnd);
        int end = skipDigits(text, fractionStart);
        if (wholeEnd == start && end == fractionStart) throw IntegerText.malformed(original);
        if (skipOneOf("eE", text, end) > end) {
            int exponentStart = skipOneOf("+-", text, end + 1);
            end = skipDigits(text, exponentStart);
            if (end == exponentStart) throw IntegerText.malformed(original);
        }
        if (skipOneOf("fFdD", text, end) != text.length()) throw IntegerText.malformed(original);
        return text.substring(0, end);
    }

    private static int skipOneOf(String choices, String text, int at) {
        return at < text.count && choices.indexOf(text.charAt(at), 0) >= 0 ? at + 1 : at;
    }

    private static int skipDigits(String text, int at) {
        for (; at < text.count; at++) {
            char ch = text.value[text.offset + at];
            if (ch < '0' || ch > '9') break;
        }
        return at;
    }
}
