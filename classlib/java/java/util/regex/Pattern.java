package java.util.regex;

import java.io.Serializable;
import java.util.ArrayList;

/** A compiled regular expression. It is immutable, and any number of threads may match it at once. */
public final class Pattern implements Serializable {
    public static final int UNIX_LINES = 0x01;
    public static final int CASE_INSENSITIVE = 0x02;
    public static final int COMMENTS = 0x04;
    public static final int MULTILINE = 0x08;
    public static final int DOTALL = 0x20;
    public static final int UNICODE_CASE = 0x40;
    /** Accepted, and has no effect: characters are compared as they are written. */
    public static final int CANON_EQ = 0x80;

    private final String pattern;
    private final int flags;
    final transient Node root;
    final transient int groupCount;
    final transient int localCount;

    private Pattern(String pattern, int flags) {
        this.pattern = pattern;
        this.flags = flags;
        Parser parser = new Parser(pattern, flags);
        root = parser.parse(new Node.End());
        groupCount = parser.groupCount;
        localCount = parser.localCount;
    }

    public static Pattern compile(String regex) { return new Pattern(regex, 0); }

    public static Pattern compile(String regex, int flags) { return new Pattern(regex, flags); }

    public static boolean matches(String regex, CharSequence input) { return compile(regex).matcher(input).matches(); }

    public String pattern() { return pattern; }

    public int flags() { return flags; }

    public Matcher matcher(CharSequence input) { return new Matcher(this, input); }

    public String[] split(CharSequence input) { return split(input, 0); }

    /**
     * The pieces of {@code input} between the matches. A positive limit allows at most that many pieces, the last one
     * holding the rest; zero allows any number but drops the empty pieces at the end; a negative limit keeps them.
     */
    public String[] split(CharSequence input, int limit) {
        ArrayList pieces = new ArrayList();
        Matcher matcher = matcher(input);
        int index = 0;
        while (matcher.find() && (limit <= 0 || pieces.size() < limit)) {
            // The last piece that a limit allows is the rest of the input.
            boolean last = limit > 0 && pieces.size() == limit - 1;
            pieces.add(input.subSequence(index, last ? input.length() : matcher.start()).toString());
            index = matcher.end();
        }
        if (index == 0) return new String[] {input.toString()};
        if (limit <= 0 || pieces.size() < limit) pieces.add(input.subSequence(index, input.length()).toString());
        int size = pieces.size();
        if (limit == 0) {
            while (size > 0 && pieces.get(size - 1).equals("")) size--;
        }
        String[] result = new String[size];
        for (int i = 0; i < size; i++) result[i] = (String) pieces.get(i);
        return result;
    }
}
