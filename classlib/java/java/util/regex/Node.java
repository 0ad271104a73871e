package java.util.regex;

/**
 * A step of a compiled pattern. Steps are linked in the order that they match: each one tries itself at a position and,
 * if it fits, asks the rest of the pattern through {@link #next}, so that a failure further on backtracks into the
 * latest step that has another way to match. State that must be undone on backtracking (groups, loop counts) is saved
 * in Java locals around the call that may fail.
 */
abstract class Node {
    /** The rest of the pattern; the last step of a whole pattern is an {@link End}. */
    Node next;

    /** Whether this step and all that follow match the text from {@code at}. */
    abstract boolean match(Matcher matcher, int at);

    /** Accepts where the pattern ends: anywhere, or for {@link Matcher#matches()} only at the end of the text. */
    static final class End extends Node {
        boolean match(Matcher matcher, int at) {
            if (matcher.wholeText && at != matcher.end) return false;
            matcher.groups[1] = at;
            return true;
        }
    }

    /** Ends the body of a look-around or atomic group: the body matched, wherever it stopped. */
    static final class Accept extends Node {
        boolean match(Matcher matcher, int at) {
            matcher.accepted = at;
            return true;
        }
    }

    /** Passes on to the next step; it joins the alternatives of a branch, and stands for an empty pattern. */
    static final class Join extends Node {
        boolean match(Matcher matcher, int at) { return next.match(matcher, at); }
    }

    /** One character of a set. */
    static final class OneOf extends Node {
        final CharSet set;

        OneOf(CharSet set) { this.set = set; }

        boolean match(Matcher matcher, int at) {
            return at < matcher.end && set.has(matcher.text.charAt(at)) && next.match(matcher, at + 1);
        }
    }

    /** A run of literal characters, compared exactly or regardless of case. */
    static final class Literal extends Node {
        final String chars;
        final int caseFolding;

        Literal(String chars, int caseFolding) {
            this.chars = chars;
            this.caseFolding = caseFolding;
        }

        boolean match(Matcher matcher, int at) {
            int length = chars.length();
            if (at + length > matcher.end) return false;
            for (int i = 0; i < length; i++) {
                if (!CharSet.sameChar(chars.charAt(i), matcher.text.charAt(at + i), caseFolding)) return false;
            }
            return next.match(matcher, at + length);
        }
    }

    /** Alternatives, tried from the left; each ends in the same {@link Join}. */
    static final class Branch extends Node {
        final Node[] alternatives;

        Branch(Node[] alternatives) { this.alternatives = alternatives; }

        boolean match(Matcher matcher, int at) {
            for (int i = 0; i < alternatives.length; i++) {
                if (alternatives[i].match(matcher, at)) return true;
            }
            return false;
        }
    }

    /** Where a capturing group starts; its {@link GroupTail} reads the start from the matcher. */
    static final class GroupHead extends Node {
        final int group;

        GroupHead(int group) { this.group = group; }

        boolean match(Matcher matcher, int at) {
            int saved = matcher.heads[group];
            matcher.heads[group] = at;
            boolean matched = next.match(matcher, at);
            matcher.heads[group] = saved;
            return matched;
        }
    }

    static final class GroupTail extends Node {
        final int group;

        GroupTail(int group) { this.group = group; }

        boolean match(Matcher matcher, int at) {
            int[] groups = matcher.groups;
            int start = groups[2 * group], end = groups[2 * group + 1];
            groups[2 * group] = matcher.heads[group];
            groups[2 * group + 1] = at;
            if (next.match(matcher, at)) return true;
            groups[2 * group] = start;
            groups[2 * group + 1] = end;
            return false;
        }
    }

    /** What a group captured, matched again. */
    static final class BackReference extends Node {
        final int group;
        final int caseFolding;

        BackReference(int group, int caseFolding) {
            this.group = group;
            this.caseFolding = caseFolding;
        }

        boolean match(Matcher matcher, int at) {
            if (2 * group >= matcher.groups.length) return false;
            int start = matcher.groups[2 * group], end = matcher.groups[2 * group + 1];
            if (start < 0 || at + end - start > matcher.end) return false;
            for (int i = start; i < end; i++) {
                if (!CharSet.sameChar(matcher.text.charAt(i), matcher.text.charAt(at + i - start), caseFolding)) {
                    return false;
                }
            }
            return next.match(matcher, at + end - start);
        }
    }

    /** A repeated single character of a set: counted out at once, then given back one at a time. */
    static final class CharRepeat extends Node {
        final CharSet set;
        final int min, max, kind;

        CharRepeat(CharSet set, int min, int max, int kind) {
            this.set = set;
            this.min = min;
            this.max = max;
            this.kind = kind;
        }

        boolean match(Matcher matcher, int at) {
            int limit = (int) Math.min((long) at + max, matcher.end);
            int count = 0;
            if (kind == Repeat.LAZY) {
                for (;; count++) {
                    if (count >= min && next.match(matcher, at + count)) return true;
                    if (at + count >= limit || !set.has(matcher.text.charAt(at + count))) return false;
                }
            }
            while (at + count < limit && set.has(matcher.text.charAt(at + count))) count++;
            if (count < min) return false;
            if (kind == Repeat.POSSESSIVE) return next.match(matcher, at + count);
            for (; count >= min; count--) {
                if (next.match(matcher, at + count)) return true;
            }
            return false;
        }
    }

    /**
     * Any other repetition. The body ends in a {@link RepeatTail}, which comes back here for the next round; the count
     * of rounds and the start of the current one are kept in the matcher's locals.
     */
    static final class Repeat extends Node {
        static final int GREEDY = 0, LAZY = 1, POSSESSIVE = 2;

        Node body;
        final int min, max;
        final boolean lazy;
        final int countSlot, startSlot;

        Repeat(int min, int max, boolean lazy, int firstSlot) {
            this.min = min;
            this.max = max;
            this.lazy = lazy;
            countSlot = firstSlot;
            startSlot = firstSlot + 1;
        }

        boolean match(Matcher matcher, int at) {
            int[] locals = matcher.locals;
            int count = locals[countSlot], start = locals[startSlot];
            locals[countSlot] = 0;
            boolean matched = again(matcher, at);
            locals[countSlot] = count;
            locals[startSlot] = start;
            return matched;
        }

        /** After as many rounds as the count says, ending at {@code at}. */
        boolean again(Matcher matcher, int at) {
            int count = matcher.locals[countSlot];
            if (count < min) return round(matcher, at, count);
            if (count >= max) return next.match(matcher, at);
            if (lazy) return next.match(matcher, at) || round(matcher, at, count);
            return round(matcher, at, count) || next.match(matcher, at);
        }

        private boolean round(Matcher matcher, int at, int count) {
            int[] locals = matcher.locals;
            int start = locals[startSlot];
            locals[countSlot] = count + 1;
            locals[startSlot] = at;
            boolean matched = body.match(matcher, at);
            locals[countSlot] = count;
            locals[startSlot] = start;
            return matched;
        }
    }

    static final class RepeatTail extends Node {
        final Repeat repeat;

        RepeatTail(Repeat repeat) { this.repeat = repeat; }

        boolean match(Matcher matcher, int at) {
            // A round that matched nothing would match nothing forever: once the minimum is met, leave the loop.
            if (at == matcher.locals[repeat.startSlot] && matcher.locals[repeat.countSlot] > repeat.min) {
                return repeat.next.match(matcher, at);
            }
            return repeat.again(matcher, at);
        }
    }

    /** A body that matches on its own, ending in an {@link Accept}: an atomic group, or a look-around. */
    abstract static class Enclosing extends Node {
        final Node body;

        Enclosing(Node body) { this.body = body; }

        /** Runs the body from {@code at}; afterwards the matcher's groups are as it left them, or as before if it failed. */
        final boolean tryBody(Matcher matcher, int at) {
            int[] saved = (int[]) matcher.groups.clone();
            if (body.match(matcher, at)) return true;
            System.arraycopy(saved, 0, matcher.groups, 0, saved.length);
            return false;
        }

        final boolean continueOrRestore(Matcher matcher, int at, int[] saved) {
            if (next.match(matcher, at)) return true;
            System.arraycopy(saved, 0, matcher.groups, 0, saved.length);
            return false;
        }

        /** Goes on from {@code at} if the body was found, or for a negative look-around if it was not. */
        final boolean afterLooking(Matcher matcher, int at, boolean found, boolean negative, int[] saved) {
            if (!negative) return found && continueOrRestore(matcher, at, saved);
            System.arraycopy(saved, 0, matcher.groups, 0, saved.length);
            return !found && next.match(matcher, at);
        }
    }

    /** Once its body has matched, nothing after it can make it match otherwise. */
    static final class Atomic extends Enclosing {
        Atomic(Node body) { super(body); }

        boolean match(Matcher matcher, int at) {
            int[] saved = (int[]) matcher.groups.clone();
            return tryBody(matcher, at) && continueOrRestore(matcher, matcher.accepted, saved);
        }
    }

    static final class LookAhead extends Enclosing {
        final boolean negative;

        LookAhead(Node body, boolean negative) {
            super(body);
            this.negative = negative;
        }

        boolean match(Matcher matcher, int at) {
            int[] saved = (int[]) matcher.groups.clone();
            return afterLooking(matcher, at, tryBody(matcher, at), negative, saved);
        }
    }

    /** The body must match some text that ends here: every start is tried, nearest first. */
    static final class LookBehind extends Enclosing {
        final boolean negative;
        final int endSlot;

        LookBehind(Node body, boolean negative, int endSlot) {
            super(body);
            this.negative = negative;
            this.endSlot = endSlot;
        }

        boolean match(Matcher matcher, int at) {
            int[] saved = (int[]) matcher.groups.clone();
            int end = matcher.locals[endSlot];
            matcher.locals[endSlot] = at;
            boolean found = false;
            for (int start = at; start >= 0 && !found; start--) found = tryBody(matcher, start);
            matcher.locals[endSlot] = end;
            return afterLooking(matcher, at, found, negative, saved);
        }
    }

    /** Ends the body of a {@link LookBehind}: it must stop where the look-behind stands. */
    static final class EndsAt extends Node {
        final int endSlot;

        EndsAt(int endSlot) { this.endSlot = endSlot; }

        boolean match(Matcher matcher, int at) { return at == matcher.locals[endSlot]; }
    }

    /** A test of the position alone: the anchors and boundaries. */
    static final class Anchor extends Node {
        static final int TEXT_START = 0, LINE_START = 1, TEXT_END = 2, LAST_LINE_END = 3, LINE_END = 4,
                WORD_BOUNDARY = 5, NOT_WORD_BOUNDARY = 6, LAST_MATCH_END = 7;

        final int kind;
        final boolean unixLines;

        Anchor(int kind, boolean unixLines) {
            this.kind = kind;
            this.unixLines = unixLines;
        }

        boolean match(Matcher matcher, int at) { return holds(matcher, at) && next.match(matcher, at); }

        private boolean holds(Matcher matcher, int at) {
            CharSequence text = matcher.text;
            int end = matcher.end;
            switch (kind) {
            case TEXT_START:
                return at == 0;
            case LINE_START:
                if (at == 0) return true;
                if (at == end || !isBreak(text.charAt(at - 1))) return false;
                return unixLines || text.charAt(at - 1) != '\r' || text.charAt(at) != '\n';
            case TEXT_END:
                return at == end;
            case LAST_LINE_END:
                return at == end || at == end - finalBreak(text, end);
            case LINE_END:
                if (at == end) return true;
                if (!isBreak(text.charAt(at))) return false;
                return unixLines || at == 0 || text.charAt(at) != '\n' || text.charAt(at - 1) != '\r';
            case WORD_BOUNDARY:
            case NOT_WORD_BOUNDARY:
                boolean before = at > 0 && isWordChar(text.charAt(at - 1));
                boolean after = at < end && isWordChar(text.charAt(at));
                return (before != after) == (kind == WORD_BOUNDARY);
            default:
                return at == matcher.lastMatchEnd;
            }
        }

        /** The length of the line break that ends the text, or -1 if there is none. */
        private int finalBreak(CharSequence text, int end) {
            if (end == 0 || !isBreak(text.charAt(end - 1))) return -1;
            return !unixLines && end >= 2 && text.charAt(end - 1) == '\n' && text.charAt(end - 2) == '\r' ? 2 : 1;
        }

        private boolean isBreak(char ch) {
            if (unixLines) return ch == '\n';
            return ch == '\n' || ch == '\r' || ch == '\u0085' || ch == '\u2028' || ch == '\u2029';
        }

        private static boolean isWordChar(char ch) { return ch == '_' || Character.isLetterOrDigit(ch); }
    }
}
