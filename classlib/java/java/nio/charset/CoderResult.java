package java.nio.charset;

/** Why a step of coding stopped: its input ran out, its output is full, or a fault of so many input units came. */
public class CoderResult {
    private static final int UNDERFLOW_KIND = 0, OVERFLOW_KIND = 1, MALFORMED_KIND = 2, UNMAPPABLE_KIND = 3;

    public static final CoderResult UNDERFLOW = new CoderResult(UNDERFLOW_KIND, 0);
    public static final CoderResult OVERFLOW = new CoderResult(OVERFLOW_KIND, 0);

    private static final CoderResult[] MALFORMED = new CoderResult[8];
    private static final CoderResult[] UNMAPPABLE = new CoderResult[8];

    private final int kind;
    private final int length;

    private CoderResult(int kind, int length) {
        this.kind = kind;
        this.length = length;
    }

    public static synchronized CoderResult malformedForLength(int length) { return cached(MALFORMED, MALFORMED_KIND, length); }

    public static synchronized CoderResult unmappableForLength(int length) { return cached(UNMAPPABLE, UNMAPPABLE_KIND, length); }

    private static CoderResult cached(CoderResult[] cache, int kind, int length) {
        if (length <= 0) throw new IllegalArgumentException("Non-positive length");
        if (length >= cache.length) return new CoderResult(kind, length);
        if (cache[length] == null) cache[length] = new CoderResult(kind, length);
        return cache[length];
    }

    public boolean isUnderflow() { return kind == UNDERFLOW_KIND; }

    public boolean isOverflow() { return kind == OVERFLOW_KIND; }

    public boolean isError() { return kind >= MALFORMED_KIND; }

    public boolean isMalformed() { return kind == MALFORMED_KIND; }

    public boolean isUnmappable() { return kind == UNMAPPABLE_KIND; }

    public int length() {
        if (!isError()) throw new UnsupportedOperationException();
        return length;
    }

    public void throwException() throws CharacterCodingException {
        switch (kind) {
        case UNDERFLOW_KIND: throw new java.nio.BufferUnderflowException();
        case OVERFLOW_KIND: throw new java.nio.BufferOverflowException();
        case MALFORMED_KIND: throw new MalformedInputException(length);
        default: throw new UnmappableCharacterException(length);
        }
    }

    public String toString() {
        String[] names = {"UNDERFLOW", "OVERFLOW", "MALFORMED", "UNMAPPABLE"};
        return isError() ? names[kind] + "[" + length + "]" : names[kind];
    }
}
