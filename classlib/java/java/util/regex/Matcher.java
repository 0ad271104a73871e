package java.util.regex;

/**
 * Matches a pattern against one text: as a whole, at its start, or by finding one match after another, and replaces
 * what it finds. A matcher is not safe for use by several threads at once.
 */
public final class Matcher {
    private Pattern pattern;
    CharSequence text;
    int end;

    /** The start and end of each group of the last match, -1 for a group that took no part. */
    int[] groups;
    /** Where each group that is being matched began. */
    int[] heads;
    /** The counters that the steps of the pattern keep while matching. */
    int[] locals;
    /** Whether the match must reach the end of the text. */
    boolean wholeText;
    /** Where the body of the latest look-around or atomic group stopped. */
    int accepted;
    /** Where {@code \G} matches: the end of the previous match. */
    int lastMatchEnd;

    private boolean matched;
    /** Where the next {@link #find()} starts. */
    private int searchFrom;
    /** Where the text that {@link #appendReplacement} has not yet copied starts. */
    private int appendFrom;

    Matcher(Pattern pattern, CharSequence text) {
        this.pattern = pattern;
        groups = new int[2 * pattern.groupCount + 2];
        heads = new int[pattern.groupCount + 1];
        locals = new int[pattern.localCount];
        reset(text);
    }

    public Pattern pattern() { return pattern; }

    public Matcher reset() {
        matched = false;
        searchFrom = 0;
        appendFrom = 0;
        lastMatchEnd = 0;
        for (int i = 0; i < groups.length; i++) groups[i] = -1;
        return this;
    }

    public Matcher reset(CharSequence input) {
        if (input == null) throw new NullPointerException();
        text = input;
        end = input.length();
        return reset();
    }

    public boolean matches() { return attempt(0, true); }

    public boolean lookingAt() { return attempt(0, false); }

    /** Finds the next match: after the previous one, and one character further if that one was empty. */
    public boolean find() {
        int from = searchFrom;
        if (matched && groups[0] == groups[1]) from++;
        return search(from);
    }

    public boolean find(int start) {
        if (start < 0 || start > end) throw new IndexOutOfBoundsException("Illegal start index");
        reset();
        return search(start);
    }

    private boolean search(int from) {
        for (int start = from; start <= end; start++) {
            if (attempt(start, false)) return true;
        }
        searchFrom = end + 1;
        return false;
    }

    private boolean attempt(int start, boolean whole) {
        for (int i = 0; i < groups.length; i++) groups[i] = -1;
        groups[0] = start;
        wholeText = whole;
        matched = pattern.root.match(this, start);
        if (!matched) {
            groups[0] = -1;
            return false;
        }
        searchFrom = groups[1];
        lastMatchEnd = groups[1];
        return true;
    }

    public int groupCount() { return pattern.groupCount; }

    public String group() { return group(0); }

    public String group(int group) {
        int start = start(group);
        return start < 0 ? null : text.subSequence(start, groups[2 * group + 1]).toString();
    }

    public int start() { return start(0); }

    public int start(int group) {
        checkGroup(group);
        return groups[2 * group];
    }

    public int end() { return end(0); }

    public int end(int group) {
        checkGroup(group);
        return groups[2 * group + 1];
    }

    private void checkGroup(int group) {
        if (!matched) throw new IllegalStateException("No match found");
        if (group < 0 || group > pattern.groupCount) throw new IndexOutOfBoundsException("No group " + group);
    }

    public String replaceAll(String replacement) {
        reset();
        if (!find()) return text.toString();
        StringBuffer result = new StringBuffer();
        do {
            appendReplacement(result, replacement);
        } while (find());
        return appendTail(result).toString();
    }

    public String replaceFirst(String replacement) {
        reset();
        if (!find()) return text.toString();
        StringBuffer result = new StringBuffer();
        appendReplacement(result, replacement);
        return appendTail(result).toString();
    }

    /**
     * Appends the text since the last replacement up to this match, and then the replacement, in which {@code $n} stands
     * for group n (as many digits as name a group) and a backslash makes the next character plain.
     */
    public Matcher appendReplacement(StringBuffer buffer, String replacement) {
        if (!matched) throw new IllegalStateException("No match available");
        StringBuffer expanded = new StringBuffer();
        for (int i = 0; i < replacement.length();) {
            char ch = replacement.charAt(i++);
            if (ch == '\\') {
                if (i == replacement.length()) throw new StringIndexOutOfBoundsException(i);
                expanded.append(replacement.charAt(i++));
            } else if (ch == '$') {
                int digit = i < replacement.length() ? Character.digit(replacement.charAt(i), 10) : -1;
                if (digit < 0) throw new IllegalArgumentException("Illegal group reference");
                int group = digit;
                for (i++; i < replacement.length(); i++) {
                    digit = Character.digit(replacement.charAt(i), 10);
                    if (digit < 0 || group * 10 + digit > pattern.groupCount) break;
                    group = group * 10 + digit;
                }
                if (group > pattern.groupCount) throw new IndexOutOfBoundsException("No group " + group);
                String captured = group(group);
                if (captured != null) expanded.append(captured);
            } else {
                expanded.append(ch);
            }
        }
        buffer.append(text.subSequence(appendFrom, groups[0]).toString()).append(expanded.toString());
        appendFrom = groups[1];
        return this;
    }

    public StringBuffer appendTail(StringBuffer buffer) {
        return buffer.append(text.subSequence(appendFrom, end).toString());
    }
}
