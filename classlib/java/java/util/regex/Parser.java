package java.util.regex;

import java.util.ArrayList;

/**
 * Reads a pattern into linked {@link Node}s. Each construct is read as a piece: its first step, and its last step, whose
 * {@code next} is then pointed at what follows.
 */
final class Parser {
    private final String pattern;
    private final int length;
    private int flags;
    private int at;
    /** Inside {@code \Q...\E}, where the quoted characters end; each of them is a literal atom of its own. */
    private int quoteEnd = -1;
    int groupCount;
    int localCount;

    Parser(String pattern, int flags) {
        this.pattern = pattern;
        this.length = pattern.length();
        this.flags = flags;
    }

    private static final class Piece {
        final Node head;
        final Node tail;

        Piece(Node head, Node tail) {
            this.head = head;
            this.tail = tail;
        }

        Piece(Node only) { this(only, only); }
    }

    /** The whole pattern, ending in {@code end}. */
    Node parse(Node end) {
        Piece whole = alternatives();
        if (at < length) throw error(pattern.charAt(at) == ')' ? "Unmatched closing ')'" : "Unexpected character", at);
        whole.tail.next = end;
        return whole.head;
    }

    private PatternSyntaxException error(String description, int index) {
        return new PatternSyntaxException(description, pattern, index);
    }

    private boolean has(int flag) { return (flags & flag) != 0; }

    private int caseFolding() {
        if (!has(Pattern.CASE_INSENSITIVE)) return CharSet.EXACT;
        return has(Pattern.UNICODE_CASE) ? CharSet.UNICODE_CASE : CharSet.ASCII_CASE;
    }

    /** The next character of the pattern, past white space and comments where those are allowed. */
    private int peek() {
        if (at < quoteEnd) return pattern.charAt(at);
        if (has(Pattern.COMMENTS)) {
            while (at < length) {
                char ch = pattern.charAt(at);
                if (ch == '#') {
                    while (at < length && pattern.charAt(at) != '\n') at++;
                } else if (Character.isWhitespace(ch)) {
                    at++;
                } else {
                    break;
                }
            }
        }
        return at < length ? pattern.charAt(at) : -1;
    }

    private char take() {
        if (at >= length) throw error("Unexpected end of pattern", at);
        return pattern.charAt(at++);
    }

    private boolean accept(char expected) {
        if (peek() != expected) return false;
        at++;
        return true;
    }

    private Piece alternatives() {
        ArrayList pieces = new ArrayList();
        pieces.add(sequence());
        while (accept('|')) pieces.add(sequence());
        if (pieces.size() == 1) return (Piece) pieces.get(0);
        Node join = new Node.Join();
        Node[] heads = new Node[pieces.size()];
        for (int i = 0; i < heads.length; i++) {
            Piece piece = (Piece) pieces.get(i);
            piece.tail.next = join;
            heads[i] = piece.head;
        }
        return new Piece(new Node.Branch(heads), join);
    }

    private Piece sequence() {
        Node head = null, tail = null, beforeTail = null;
        boolean tailIsLiteral = false;
        for (int next; (next = peek()) != -1 && (at < quoteEnd || next != '|' && next != ')');) {
            Piece piece = quantified();
            if (piece == null) continue;
            if (tailIsLiteral && isLiteral(piece)
                    && ((Node.Literal) tail).caseFolding == ((Node.Literal) piece.head).caseFolding) {
                // Neighbouring literals are compared as one run.
                Node.Literal run = (Node.Literal) tail;
                Node joined = new Node.Literal(run.chars + ((Node.Literal) piece.head).chars, run.caseFolding);
                if (beforeTail == null) {
                    head = joined;
                } else {
                    beforeTail.next = joined;
                }
                tail = joined;
                continue;
            }
            if (head == null) {
                head = piece.head;
            } else {
                tail.next = piece.head;
            }
            beforeTail = tail;
            tail = piece.tail;
            tailIsLiteral = isLiteral(piece);
        }
        if (head == null) return new Piece(new Node.Join());
        return new Piece(head, tail);
    }

    /** An atom and the repetition that follows it, or null for a construct that only changed the flags. */
    private Piece quantified() {
        int start = at;
        Piece atom = atom();
        if (atom == null || at < quoteEnd) return atom;
        int min, max;
        int next = peek();
        if (next == '?') {
            min = 0;
            max = 1;
        } else if (next == '*') {
            min = 0;
            max = Integer.MAX_VALUE;
        } else if (next == '+') {
            min = 1;
            max = Integer.MAX_VALUE;
        } else if (next == '{') {
            int brace = at++;
            min = number(brace);
            max = min;
            if (accept(',')) max = peek() == '}' ? Integer.MAX_VALUE : number(brace);
            if (!accept('}') || max < min) throw error("Illegal repetition range", brace);
            at--;
        } else {
            return atom;
        }
        at++;
        int kind = Node.Repeat.GREEDY;
        if (accept('?')) {
            kind = Node.Repeat.LAZY;
        } else if (accept('+')) {
            kind = Node.Repeat.POSSESSIVE;
        }
        CharSet single = singleChar(atom);
        if (single != null) return new Piece(new Node.CharRepeat(single, min, max, kind));
        Node.Repeat repeat = new Node.Repeat(min, max, kind == Node.Repeat.LAZY, localCount);
        localCount += 2;
        repeat.body = atom.head;
        atom.tail.next = new Node.RepeatTail(repeat);
        if (kind != Node.Repeat.POSSESSIVE) return new Piece(repeat);
        repeat.next = new Node.Accept();
        return new Piece(new Node.Atomic(repeat));
    }

    private int number(int brace) {
        int start = at;
        while (at < length && Character.isDigit(pattern.charAt(at))) at++;
        if (start == at) throw error("Illegal repetition", brace);
        try {
            return Integer.parseInt(pattern.substring(start, at));
        } catch (NumberFormatException tooLarge) {
            throw error("Illegal repetition range", brace);
        }
    }

    /**
     * Whether the piece is a literal alone. A group that begins or ends with one is not: merging it with a neighbour,
     * or repeating it as a single character, would drop the group's other steps.
     */
    private static boolean isLiteral(Piece piece) { return piece.head == piece.tail && piece.head instanceof Node.Literal; }

    /** The set of a piece that matches exactly one character, or null. */
    private static CharSet singleChar(Piece atom) {
        if (atom.head != atom.tail) return null;
        if (atom.head instanceof Node.OneOf) return ((Node.OneOf) atom.head).set;
        if (atom.head instanceof Node.Literal) {
            Node.Literal literal = (Node.Literal) atom.head;
            if (literal.chars.length() == 1) return CharSet.single(literal.chars.charAt(0)).foldingCase(literal.caseFolding);
        }
        return null;
    }

    private Piece atom() {
        if (at < quoteEnd) {
            char quoted = pattern.charAt(at++);
            if (at == quoteEnd) at = Math.min(quoteEnd + 2, length);
            return literal(quoted);
        }
        int start = at;
        char ch = take();
        switch (ch) {
        case '(':
            return group(start);
        case '[':
            return new Piece(new Node.OneOf(characterClass()));
        case '.':
            return new Piece(new Node.OneOf(CharSet.dot(has(Pattern.DOTALL), has(Pattern.UNIX_LINES))));
        case '^':
            return anchor(has(Pattern.MULTILINE) ? Node.Anchor.LINE_START : Node.Anchor.TEXT_START);
        case '$':
            return anchor(has(Pattern.MULTILINE) ? Node.Anchor.LINE_END : Node.Anchor.LAST_LINE_END);
        case '\\':
            return escape(start);
        case '*':
        case '+':
        case '?':
            throw error("Dangling meta character '" + ch + "'", start);
        case '{':
            throw error("Illegal repetition", start);
        default:
            return literal(ch);
        }
    }

    private Piece literal(char ch) { return new Piece(new Node.Literal(String.valueOf(ch), caseFolding())); }

    private Piece anchor(int kind) { return new Piece(new Node.Anchor(kind, has(Pattern.UNIX_LINES))); }

    private Piece group(int start) {
        int saved = flags;
        Piece group;
        if (!accept('?')) {
            int number = ++groupCount;
            Piece body = alternatives();
            Node tail = new Node.GroupTail(number);
            body.tail.next = tail;
            Node head = new Node.GroupHead(number);
            head.next = body.head;
            group = new Piece(head, tail);
        } else {
            char kind = take();
            if (kind == ':') {
                group = alternatives();
            } else if (kind == '=' || kind == '!') {
                group = new Piece(new Node.LookAhead(enclosed(new Node.Accept()), kind == '!'));
            } else if (kind == '>') {
                group = new Piece(new Node.Atomic(enclosed(new Node.Accept())));
            } else if (kind == '<' && at < length && (pattern.charAt(at) == '=' || pattern.charAt(at) == '!')) {
                boolean negative = take() == '!';
                int slot = localCount++;
                group = new Piece(new Node.LookBehind(enclosed(new Node.EndsAt(slot)), negative, slot));
            } else {
                at--;
                if (inlineFlags(start)) return null;
                group = alternatives();
            }
        }
        if (!accept(')')) throw error("Unclosed group", length);
        flags = saved;
        return group;
    }

    /** The body of a look-around or atomic group, ending in {@code end}. */
    private Node enclosed(Node end) {
        Piece body = alternatives();
        body.tail.next = end;
        return body.head;
    }

    /** Reads {@code idmsux-idmsux} and then ')' (true: they hold to the end of the enclosing group) or ':'. */
    private boolean inlineFlags(int start) {
        boolean on = true;
        for (;;) {
            char ch = take();
            int flag;
            switch (ch) {
            case 'i':
                flag = Pattern.CASE_INSENSITIVE;
                break;
            case 'd':
                flag = Pattern.UNIX_LINES;
                break;
            case 'm':
                flag = Pattern.MULTILINE;
                break;
            case 's':
                flag = Pattern.DOTALL;
                break;
            case 'u':
                flag = Pattern.UNICODE_CASE;
                break;
            case 'x':
                flag = Pattern.COMMENTS;
                break;
            case '-':
                on = false;
                continue;
            case ')':
                return true;
            case ':':
                return false;
            default:
                throw error("Unknown inline modifier", at - 1);
            }
            flags = on ? flags | flag : flags & ~flag;
        }
    }

    /** The escapes that stand for anchors, and the anchors, in the same order. */
    private static final String ANCHOR_ESCAPES = "bBAGZz";
    private static final int[] ANCHOR_KINDS = {
        Node.Anchor.WORD_BOUNDARY, Node.Anchor.NOT_WORD_BOUNDARY, Node.Anchor.TEXT_START, Node.Anchor.LAST_MATCH_END,
        Node.Anchor.LAST_LINE_END, Node.Anchor.TEXT_END,
    };

    private Piece escape(int start) {
        char ch = take();
        int anchor = ANCHOR_ESCAPES.indexOf(ch);
        if (anchor >= 0) return anchor(ANCHOR_KINDS[anchor]);
        if (ch == 'Q') {
            quoteEnd = pattern.indexOf("\\E", at);
            if (quoteEnd < 0) quoteEnd = length;
            if (quoteEnd == at) at = Math.min(quoteEnd + 2, length);
            return new Piece(new Node.Join());
        }
        if (ch >= '1' && ch <= '9') {
            int group = ch - '0';
            while (at < length && Character.isDigit(pattern.charAt(at))
                    && group * 10 + pattern.charAt(at) - '0' <= groupCount) {
                group = group * 10 + pattern.charAt(at++) - '0';
            }
            return new Piece(new Node.BackReference(group, caseFolding()));
        }
        at--;
        CharSet set = escapedSet();
        if (set != null) return new Piece(new Node.OneOf(set.foldingCase(caseFolding())));
        return literal(escapedChar(start));
    }

    /** The set of an escape such as {@code \d} or {@code \p{Alpha}} that {@link #at} is on, or null if it is none. */
    private CharSet escapedSet() {
        char letter = pattern.charAt(at);
        CharSet set = CharSet.ofEscape(Character.toLowerCase(letter));
        if (set != null) {
            at++;
            return Character.isUpperCase(letter) ? set.negated() : set;
        }
        if (letter != 'p' && letter != 'P') return null;
        int start = at - 1;
        at++;
        String name;
        if (accept('{')) {
            int close = pattern.indexOf('}', at);
            if (close < 0) throw error("Unclosed character family", length);
            name = pattern.substring(at, close);
            at = close + 1;
        } else {
            name = String.valueOf(take());
        }
        set = CharSet.ofProperty(name);
        if (set == null) throw error("Unknown character property name {" + name + "}", start);
        return letter == 'P' ? set.negated() : set;
    }

    /** The character that an escape stands for; {@link #at} is past the backslash. */
    private char escapedChar(int start) {
        char ch = take();
        switch (ch) {
        case 't':
            return '\t';
        case 'n':
            return '\n';
        case 'r':
            return '\r';
        case 'f':
            return '\f';
        case 'a':
            return '\u0007';
        case 'e':
            return '\u001B';
        case '0':
            return octal(start);
        case 'x':
            return hexadecimal(2, start);
        case 'u':
            return hexadecimal(4, start);
        case 'c':
            return (char) (take() ^ 64);
        default:
            if (Character.isLetterOrDigit(ch)) throw error("Illegal/unsupported escape sequence", at - 1);
            return ch;
        }
    }

    private char octal(int start) {
        int value = 0, digits = 0;
        int most = at < length && pattern.charAt(at) <= '3' ? 3 : 2;
        while (digits < most && at < length && pattern.charAt(at) >= '0' && pattern.charAt(at) <= '7') {
            value = value * 8 + pattern.charAt(at++) - '0';
            digits++;
        }
        if (digits == 0) throw error("Illegal octal escape sequence", at);
        return (char) value;
    }

    private char hexadecimal(int digits, int start) {
        int value = 0;
        for (int i = 0; i < digits; i++) {
            int digit = at < length ? Character.digit(pattern.charAt(at), 16) : -1;
            if (digit < 0) throw error(digits == 2 ? "Illegal hexadecimal escape sequence" : "Illegal Unicode escape sequence", at);
            value = value * 16 + digit;
            at++;
        }
        return (char) value;
    }

    /** A class from just past its '[' to its ']': members, ranges, nested classes and intersections. */
    private CharSet characterClass() {
        boolean negated = accept('^');
        // The other cases join before the negation, so that [^a] leaves out A too when case is ignored.
        CharSet set = members(true).foldingCase(caseFolding());
        return negated ? set.negated() : set;
    }

    /** The union of members up to and past the class's ']', intersected with all that follows a {@code &&}. */
    private CharSet members(boolean atClassStart) {
        CharSet set = CharSet.NONE;
        for (boolean first = atClassStart;; first = false) {
            int next = peek();
            if (next == -1) throw error("Unclosed character class", length - 1);
            if (next == ']' && !first) {
                at++;
                return set;
            }
            if (next == '&' && pattern.startsWith("&&", at)) {
                at += 2;
                return set.intersection(members(false));
            }
            CharSet member;
            if (next == '[') {
                at++;
                member = characterClass();
            } else {
                member = classMember();
            }
            set = set == CharSet.NONE ? member : set.union(member);
        }
    }

    /** A character, a range or an escaped set inside a class. */
    private CharSet classMember() {
        int start = at;
        char low;
        if (pattern.charAt(at) == '\\') {
            at++;
            if (at >= length) throw error("Unexpected end of pattern", at);
            if (pattern.charAt(at) == 'Q') {
                at++;
                int end = pattern.indexOf("\\E", at);
                if (end < 0) end = length;
                String chars = pattern.substring(at, end);
                at = Math.min(end + 2, length);
                return CharSet.ofChars(chars);
            }
            CharSet set = escapedSet();
            if (set != null) return set;
            low = escapedChar(start);
        } else {
            low = take();
        }
        if (peek() == '-' && at + 1 < length && pattern.charAt(at + 1) != ']' && pattern.charAt(at + 1) != '[') {
            at++;
            char high;
            if (pattern.charAt(at) == '\\') {
                int escape = at++;
                high = escapedChar(escape);
            } else {
                high = take();
            }
            if (high < low) throw error("Illegal character range", at - 1);
            return CharSet.range(low, high);
        }
        return CharSet.single(low);
    }
}
