package java.text;

/**
 * The embedding levels of a paragraph of text as the Unicode bidirectional algorithm resolves them, for showing text
 * that mixes left-to-right and right-to-left scripts: even levels run left to right and odd ones right to left. The
 * whole text is one paragraph, with its explicit embeddings and overrides; of an attributed text only the characters
 * count.
 */
public final class Bidi {
    public static final int DIRECTION_LEFT_TO_RIGHT = 0;
    public static final int DIRECTION_RIGHT_TO_LEFT = 1;
    public static final int DIRECTION_DEFAULT_LEFT_TO_RIGHT = -2;
    public static final int DIRECTION_DEFAULT_RIGHT_TO_LEFT = -1;

    // The directionalities that Character gives, by number.
    private static final byte L = 0, R = 1, AL = 2, EN = 3, ES = 4, ET = 5, AN = 6, CS = 7, NSM = 8, BN = 9, B = 10,
                              S = 11, WS = 12, ON = 13, LRE = 14, LRO = 15, RLE = 16, RLO = 17, PDF = 18;
    private static final int DEEPEST = 61;

    private final int baseLevel;
    private final byte[] levels;
    /** The directionalities of the characters, as Character gives them. */
    private final byte[] original;
    /** Starts of the runs of one level, and the length last. */
    private int[] runStarts;

    public Bidi(String paragraph, int flags) { this(paragraph.toCharArray(), 0, null, 0, paragraph.length(), flags); }

    public Bidi(AttributedCharacterIterator paragraph) {
        this(CollationElementIterator.textOf(paragraph), DIRECTION_DEFAULT_LEFT_TO_RIGHT);
    }

    /**
     * With embeddings, a level above 0 embeds its character at that level, and one below 0 overrides its direction
     * at the level's absolute value.
     */
    public Bidi(char[] text, int textStart, byte[] embeddings, int embStart, int paragraphLength, int flags) {
        if (paragraphLength < 0 || textStart < 0 || text.length - textStart < paragraphLength
            || embeddings != null && (embStart < 0 || embeddings.length - embStart < paragraphLength)) {
            throw new IllegalArgumentException("bad range");
        }
        byte[] types = new byte[paragraphLength];
        for (int i = 0; i < paragraphLength; i++) {
            byte type = Character.getDirectionality(text[textStart + i]);
            types[i] = type < 0 ? L : type;
        }
        baseLevel = flags == DIRECTION_LEFT_TO_RIGHT || flags == DIRECTION_RIGHT_TO_LEFT ? flags
                                                                                          : firstStrong(types, flags);
        levels = new byte[paragraphLength];
        original = (byte[]) types.clone();
        explicitLevels(types, embeddings, embStart);
        for (int start = 0, end; start < paragraphLength; start = end) {
            for (end = start + 1; end < paragraphLength && levels[end] == levels[start]; end++) {}
            int before = start == 0 ? baseLevel : levels[start - 1], after = end == paragraphLength ? baseLevel : levels[end];
            resolveRun(types, start, end, Math.max(before, levels[start]), Math.max(after, levels[start]));
        }
        // A removed code takes the level of the character before it.
        for (int i = 0; i < paragraphLength; i++) {
            if (types[i] == BN) levels[i] = i == 0 ? (byte) baseLevel : levels[i - 1];
        }
        endsOfLine();
        findRuns();
    }

    private Bidi(int baseLevel, byte[] levels, byte[] original) {
        this.baseLevel = baseLevel;
        this.levels = levels;
        this.original = original;
        endsOfLine();
        findRuns();
    }

    /** P2 and P3: the level of the first strong character, outside embeddings; the flag's if there is none. */
    private static int firstStrong(byte[] types, int flags) {
        for (int i = 0, depth = 0; i < types.length; i++) {
            byte t = types[i];
            if (t == LRE || t == LRO || t == RLE || t == RLO) {
                depth++;
            } else if (t == PDF) {
                if (depth > 0) depth--;
            } else if (depth == 0 && (t == L || t == R || t == AL)) {
                return t == L ? 0 : 1;
            }
        }
        return flags == DIRECTION_DEFAULT_RIGHT_TO_LEFT ? 1 : 0;
    }

    /** X1 to X9: the explicit levels; the codes of embeddings become BN, which the later rules pass over. */
    private void explicitLevels(byte[] types, byte[] embeddings, int embStart) {
        int[] stack = new int[DEEPEST + 2];
        int depth = 0, overflow = 0, level = baseLevel;
        byte override = ON;
        for (int i = 0; i < types.length; i++) {
            byte t = types[i];
            if (t == LRE || t == LRO || t == RLE || t == RLO) {
                int next = t == RLE || t == RLO ? level + 1 | 1 : level + 2 & ~1;
                if (next <= DEEPEST && overflow == 0) {
                    stack[depth++] = level | override << 8;
                    level = next;
                    override = t == LRO ? L : t == RLO ? R : ON;
                } else {
                    overflow++;
                }
                types[i] = BN;
            } else if (t == PDF) {
                if (overflow > 0) {
                    overflow--;
                } else if (depth > 0) {
                    level = stack[--depth] & 0xFF;
                    override = (byte) (stack[depth] >> 8);
                }
                types[i] = BN;
            } else if (t != BN && t != B && override != ON) {
                types[i] = override;
            }
            levels[i] = (byte) (t == B ? baseLevel : level);
            int given = embeddings == null ? 0 : embeddings[embStart + i];
            if (given != 0 && t != B) {
                levels[i] = (byte) Math.min(Math.abs(given), DEEPEST);
                if (given < 0 && types[i] != BN) types[i] = (levels[i] & 1) == 0 ? L : R;
            }
        }
    }

    /** W1 to W7, N1, N2, I1 and I2 over one run of a level, whose ends take the types sor and eor of the levels. */
    private void resolveRun(byte[] types, int start, int end, int sorLevel, int eorLevel) {
        byte sor = (sorLevel & 1) == 0 ? L : R, eor = (eorLevel & 1) == 0 ? L : R;
        byte previous = sor, lastStrong = sor;
        for (int i = start; i < end; i++) {
            byte t = types[i];
            if (t == BN) continue;
            if (t == NSM) t = previous;                          // W1
            if (t == EN && lastStrong == AL) t = AN;             // W2
            if (t == L || t == R || t == AL) lastStrong = t;
            if (t == AL) t = R;                                  // W3
            types[i] = t;
            previous = t;
        }
        for (int i = start; i < end; i++) {                      // W4
            byte t = types[i];
            if (t != ES && t != CS) continue;
            int before = skip(types, i - 1, start, -1), after = skip(types, i + 1, end, 1);
            if (before < 0 || after < 0) continue;
            byte b = types[before], a = types[after];
            if (b == EN && a == EN || t == CS && b == AN && a == AN) types[i] = b;
        }
        for (int i = start; i < end; i++) {                      // W5
            if (types[i] != ET) continue;
            int j = i;
            while (j < end && (types[j] == ET || types[j] == BN)) j++;
            int before = skip(types, i - 1, start, -1);
            boolean number = j < end && types[j] == EN || before >= 0 && types[before] == EN;
            for (; i < j; i++) if (number && types[i] == ET) types[i] = EN;
            i = j - 1;
        }
        lastStrong = sor;
        for (int i = start; i < end; i++) {
            byte t = types[i];
            if (t == ES || t == ET || t == CS) types[i] = t = ON; // W6
            if (t == L || t == R) lastStrong = t;
            if (t == EN && lastStrong == L) types[i] = L;         // W7
        }
        for (int i = start; i < end; i++) {                      // N1 and N2
            if (!isNeutral(types[i])) continue;
            int j = i;
            while (j < end && (isNeutral(types[j]) || types[j] == BN)) j++;
            int before = skip(types, i - 1, start, -1);
            byte b = before < 0 ? sor : strongOf(types[before]), a = j < end ? strongOf(types[j]) : eor;
            byte resolved = a == b ? a : (levels[i] & 1) == 0 ? L : R;
            for (; i < j; i++) if (types[i] != BN) types[i] = resolved;
            i = j - 1;
        }
        for (int i = start; i < end; i++) {                      // I1 and I2
            byte t = types[i];
            if (t == BN) continue;
            if ((levels[i] & 1) == 0) {
                levels[i] += t == R ? 1 : t == AN || t == EN ? 2 : 0;
            } else if (t == L || t == EN || t == AN) {
                levels[i]++;
            }
        }
    }

    private static boolean isNeutral(byte t) { return t == B || t == S || t == WS || t == ON; }

    private static byte strongOf(byte t) { return t == L ? L : R; }

    /** The first place from i on, in the step's direction, that is not BN; -1 at the limit. */
    private static int skip(byte[] types, int i, int limit, int step) {
        for (; step < 0 ? i >= limit : i < limit; i += step) {
            if (types[i] != BN) return i;
        }
        return -1;
    }

    /** L1: separators, and white space before them or at the end of the line, take the paragraph's level. */
    private void endsOfLine() {
        boolean trailing = true;
        for (int i = levels.length - 1; i >= 0; i--) {
            byte t = original[i];
            if (t == S || t == B) {
                levels[i] = (byte) baseLevel;
                trailing = true;
            } else if (trailing && (t == WS || t == BN || t >= LRE)) {
                levels[i] = (byte) baseLevel;
            } else {
                trailing = false;
            }
        }
    }

    private void findRuns() {
        int count = 1;
        for (int i = 1; i < levels.length; i++) if (levels[i] != levels[i - 1]) count++;
        runStarts = new int[count + 1];
        for (int i = 1, run = 1; i < levels.length; i++) if (levels[i] != levels[i - 1]) runStarts[run++] = i;
        runStarts[count] = levels.length;
    }

    /** The line from start to limit, whose white space at its end takes the paragraph's level. */
    public Bidi createLineBidi(int lineStart, int lineLimit) {
        if (lineStart < 0 || lineLimit > levels.length || lineStart > lineLimit) {
            throw new IllegalArgumentException("range " + lineStart + " to " + lineLimit + " is invalid");
        }
        byte[] line = new byte[lineLimit - lineStart], types = new byte[line.length];
        System.arraycopy(levels, lineStart, line, 0, line.length);
        System.arraycopy(original, lineStart, types, 0, line.length);
        return new Bidi(baseLevel, line, types);
    }

    public boolean isMixed() { return getRunCount() > 1 || levels.length > 0 && levels[0] != baseLevel; }

    public boolean isLeftToRight() { return !isMixed() && (baseLevel & 1) == 0; }

    public boolean isRightToLeft() { return !isMixed() && (baseLevel & 1) == 1; }

    public int getLength() { return levels.length; }

    public boolean baseIsLeftToRight() { return (baseLevel & 1) == 0; }

    public int getBaseLevel() { return baseLevel; }

    public int getLevelAt(int offset) { return offset < 0 || offset >= levels.length ? baseLevel : levels[offset]; }

    public int getRunCount() { return runStarts.length - 1; }

    public int getRunLevel(int run) { return levels.length == 0 ? baseLevel : levels[runStarts[run]]; }

    public int getRunStart(int run) { return runStarts[run]; }

    public int getRunLimit(int run) { return runStarts[run + 1]; }

    /** Whether any of the characters runs right to left or is a number in Arabic. */
    public static boolean requiresBidi(char[] text, int start, int limit) {
        for (int i = start; i < limit; i++) {
            byte t = Character.getDirectionality(text[i]);
            if (t == R || t == AL || t == AN || t == RLE || t == RLO) return true;
        }
        return false;
    }

    /** L2: the objects in the order that shows them, from the highest level down, each run of it and above reversed. */
    public static void reorderVisually(byte[] levels, int levelStart, Object[] objects, int objectStart, int count) {
        if (count < 0 || levelStart < 0 || objectStart < 0 || levels.length - levelStart < count
            || objects.length - objectStart < count) {
            throw new IllegalArgumentException("bad range");
        }
        int highest = 0, lowestOdd = DEEPEST + 1;
        for (int i = 0; i < count; i++) {
            int level = levels[levelStart + i];
            highest = Math.max(highest, level);
            if ((level & 1) == 1) lowestOdd = Math.min(lowestOdd, level);
        }
        for (int level = highest; level >= lowestOdd; level--) {
            for (int i = 0; i < count; i++) {
                if (levels[levelStart + i] < level) continue;
                int j = i;
                while (j < count && levels[levelStart + j] >= level) j++;
                for (int a = objectStart + i, b = objectStart + j - 1; a < b; a++, b--) {
                    Object swap = objects[a];
                    objects[a] = objects[b];
                    objects[b] = swap;
                }
                i = j;
            }
        }
    }
}
