package java.util.regex;

/** A set of characters: what a character class, an escape like {@code \d}, a literal or the dot matches. */
abstract class CharSet {
    /** How characters compare: exactly, regardless of ASCII case, or regardless of any case. */
    static final int EXACT = 0, ASCII_CASE = 1, UNICODE_CASE = 2;

    abstract boolean has(char ch);

    static boolean sameChar(char a, char b, int caseFolding) {
        if (a == b) return true;
        if (caseFolding == EXACT) return false;
        if (caseFolding == ASCII_CASE) return a < 128 && b < 128 && asciiLower(a) == asciiLower(b);
        return Character.toUpperCase(a) == Character.toUpperCase(b)
                || Character.toLowerCase(a) == Character.toLowerCase(b);
    }

    private static char asciiLower(char ch) { return ch >= 'A' && ch <= 'Z' ? (char) (ch + 'a' - 'A') : ch; }

    /** This set, widened to the other cases of its members. */
    CharSet foldingCase(final int caseFolding) {
        if (caseFolding == EXACT) return this;
        final CharSet exact = this;
        return new CharSet() {
            boolean has(char ch) {
                if (exact.has(ch)) return true;
                if (caseFolding == ASCII_CASE) {
                    if (ch >= 'a' && ch <= 'z') return exact.has((char) (ch - 'a' + 'A'));
                    return ch >= 'A' && ch <= 'Z' && exact.has((char) (ch - 'A' + 'a'));
                }
                return exact.has(Character.toUpperCase(ch)) || exact.has(Character.toLowerCase(ch));
            }
        };
    }

    CharSet negated() {
        final CharSet positive = this;
        return new CharSet() {
            boolean has(char ch) { return !positive.has(ch); }
        };
    }

    CharSet union(final CharSet other) {
        final CharSet first = this;
        return new CharSet() {
            boolean has(char ch) { return first.has(ch) || other.has(ch); }
        };
    }

    CharSet intersection(final CharSet other) {
        final CharSet first = this;
        return new CharSet() {
            boolean has(char ch) { return first.has(ch) && other.has(ch); }
        };
    }

    static CharSet range(final char low, final char high) {
        return new CharSet() {
            boolean has(char ch) { return ch >= low && ch <= high; }
        };
    }

    static CharSet single(char ch) { return range(ch, ch); }

    static final CharSet NONE = new CharSet() {
        boolean has(char ch) { return false; }
    };

    /** The dot: any character but a line break, unless line breaks are matched too. */
    static CharSet dot(boolean matchesBreaks, final boolean unixLines) {
        if (matchesBreaks) return NONE.negated();
        return new CharSet() {
            boolean has(char ch) {
                if (unixLines) return ch != '\n';
                return ch != '\n' && ch != '\r' && ch != '\u0085' && (ch | 1) != '\u2029';
            }
        };
    }

    /** The sets of the escapes {@code \d}, {@code \s} and {@code \w}, which are ASCII only. */
    static CharSet ofEscape(char letter) {
        switch (letter) {
        case 'd':
            return range('0', '9');
        case 's':
            return ofChars(" \t\n\u000B\f\r");
        case 'w':
            return range('a', 'z').union(range('A', 'Z')).union(range('0', '9')).union(single('_'));
        default:
            return null;
        }
    }

    static CharSet ofChars(final String chars) {
        return new CharSet() {
            boolean has(char ch) { return chars.indexOf(ch) >= 0; }
        };
    }

    /** The POSIX classes, of ASCII characters only. */
    private static final String[] POSIX_NAMES = {
        "Lower", "Upper", "ASCII", "Alpha", "Digit", "Alnum", "Punct", "Graph", "Print", "Blank", "Cntrl", "XDigit",
        "Space",
    };

    private static final String PUNCTUATION = "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~";

    private static CharSet posix(int which) {
        switch (which) {
        case 0:
            return range('a', 'z');
        case 1:
            return range('A', 'Z');
        case 2:
            return range('\0', '\u007F');
        case 3:
            return posix(0).union(posix(1));
        case 4:
            return range('0', '9');
        case 5:
            return posix(3).union(posix(4));
        case 6:
            return ofChars(PUNCTUATION);
        case 7:
            return posix(5).union(posix(6));
        case 8:
            return posix(7).union(single(' '));
        case 9:
            return ofChars(" \t");
        case 10:
            return range('\0', '\u001F').union(single('\u007F'));
        case 11:
            return posix(4).union(range('a', 'f')).union(range('A', 'F'));
        default:
            return ofChars(" \t\n\u000B\f\r");
        }
    }

    /** The one- and two-letter names of the Unicode general categories, in the order of Character's constants. */
    private static final String[] CATEGORY_NAMES = {
        "Cn", "Lu", "Ll", "Lt", "Lm", "Lo", "Mn", "Me", "Mc", "Nd", "Nl", "No", "Zs", "Zl", "Zp", "Cc", "Cf", null,
        "Co", "Cs", "Pd", "Ps", "Pe", "Pc", "Po", "Sm", "Sc", "Sk", "So", "Pi", "Pf",
    };

    /** The set that {@code \p{name}} names, or null if there is none of that name. */
    static CharSet ofProperty(String name) {
        for (int i = 0; i < POSIX_NAMES.length; i++) {
            if (POSIX_NAMES[i].equals(name)) return posix(i);
        }
        String category = name.startsWith("Is") ? name.substring(2) : name;
        int mask = 0;
        for (int type = 0; type < CATEGORY_NAMES.length; type++) {
            String known = CATEGORY_NAMES[type];
            if (known != null && (known.equals(category) || category.length() == 1 && known.charAt(0) == category.charAt(0))) {
                mask |= 1 << type;
            }
        }
        if (category.equals("all")) mask = -1;
        if (mask == 0) return null;
        final int types = mask;
        return new CharSet() {
            boolean has(char ch) { return (types >>> Character.getType(ch) & 1) != 0; }
        };
    }
}
