package sun.io;

/**
 * The Western European code page of Windows: ISO-8859-1 but for 0x80 to 0x9F, which hold typographic marks and a few
 * letters, five of them unassigned. A surrogate pair, like any other character that it lacks, becomes one '?'.
 */
final class Windows1252Encoding extends CharacterEncoding {
    /** The characters of 0x80 to 0x9F; U+FFFD where a byte is unassigned. */
    private static final String HIGH = "\u20ac\ufffd\u201a\u0192\u201e\u2026\u2020\u2021\u02c6\u2030\u0160\u2039\u0152"
                                       + "\ufffd\u017d\ufffd\ufffd\u2018\u2019\u201c\u201d\u2022\u2013\u2014\u02dc"
                                       + "\u2122\u0161\u203a\u0153\ufffd\u017e\u0178";

    Windows1252Encoding() { super("Cp1252", 0xFF); }

    private static boolean isPair(String text, int at, int end) {
        char unit = text.charAt(at);
        return unit >= 0xD800 && unit < 0xDC00 && at + 1 < end && text.charAt(at + 1) >= 0xDC00
            && text.charAt(at + 1) < 0xE000;
    }

    long encodedLength(String text) {
        long count = 0;
        for (int i = 0; i < text.length(); i++, count++) {
            if (isPair(text, i, text.length())) i++;
        }
        return count;
    }

    int encode(String text, int start, int length, byte[] target, int at) {
        int first = at;
        for (int i = start, end = start + length; i < end; i++) {
            char unit = text.charAt(i);
            int code = HIGH.indexOf(unit);
            if (unit < 0x80 || unit >= 0xA0 && unit <= 0xFF) {
                target[at++] = (byte) unit;
            } else if (code >= 0 && unit != '\ufffd') {
                target[at++] = (byte) (0x80 + code);
            } else {
                if (isPair(text, i, end)) i++;
                target[at++] = (byte) '?';
            }
        }
        return at - first;
    }

    int decodeChecked(byte[] bytes, int start, int length, char[] target, int at) {
        for (int i = 0; i < length; i++) {
            int b = bytes[start + i] & 0xFF;
            target[at + i] = b < 0x80 || b >= 0xA0 ? (char) b : HIGH.charAt(b - 0x80);
        }
        return length;
    }
}
