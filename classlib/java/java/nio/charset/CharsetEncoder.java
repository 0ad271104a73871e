package java.nio.charset;

import java.nio.BufferOverflowException;
import java.nio.BufferUnderflowException;
import java.nio.ByteBuffer;
import java.nio.CharBuffer;

/**
 * Turns characters into the bytes of a charset, a buffer at a time: encode as often as input comes, the last time with
 * endOfInput, then flush; reset starts again. Malformed input (a lone surrogate) and characters that the charset
 * lacks are reported, replaced or dropped as the actions say.
 */
public abstract class CharsetEncoder {
    private static final int RESET = 0, CODING = 1, END = 2, FLUSHED = 3;
    private static final String[] STATE_NAMES = {"RESET", "CODING", "CODING_END", "FLUSHED"};

    private final Charset charset;
    private final float averageBytesPerChar;
    private final float maxBytesPerChar;
    private byte[] replacement = {(byte) '?'};
    private CodingErrorAction malformedInputAction = CodingErrorAction.REPORT;
    private CodingErrorAction unmappableCharacterAction = CodingErrorAction.REPORT;
    private int state = RESET;

    protected CharsetEncoder(Charset cs, float averageBytesPerChar, float maxBytesPerChar) {
        if (averageBytesPerChar <= 0) throw new IllegalArgumentException("Non-positive averageBytesPerChar");
        if (maxBytesPerChar <= 0) throw new IllegalArgumentException("Non-positive maxBytesPerChar");
        this.charset = cs;
        this.averageBytesPerChar = averageBytesPerChar;
        this.maxBytesPerChar = maxBytesPerChar;
    }

    public final Charset charset() { return charset; }

    protected CharsetEncoder(Charset cs, float averageBytesPerChar, float maxBytesPerChar, byte[] replacement) {
        this(cs, averageBytesPerChar, maxBytesPerChar);
        replaceWith(replacement);
    }

    public final byte[] replacement() { return replacement; }

    public final CharsetEncoder replaceWith(byte[] newReplacement) {
        if (newReplacement == null) throw new IllegalArgumentException("Null replacement");
        if (newReplacement.length == 0) throw new IllegalArgumentException("Empty replacement");
        if (newReplacement.length > maxBytesPerChar) throw new IllegalArgumentException("Replacement too long");
        if (!isLegalReplacement(newReplacement)) throw new IllegalArgumentException("Illegal replacement");
        replacement = (byte[]) newReplacement.clone();
        implReplaceWith(replacement);
        return this;
    }

    protected void implReplaceWith(byte[] newReplacement) {}

    /** A replacement is legal if the charset's decoder takes it as it stands. */
    public boolean isLegalReplacement(byte[] repl) {
        CharsetDecoder decoder = charset().newDecoder();
        decoder.onMalformedInput(CodingErrorAction.REPORT).onUnmappableCharacter(CodingErrorAction.REPORT);
        CharBuffer out = CharBuffer.allocate((int) (repl.length * decoder.maxCharsPerByte()) + 1);
        return !decoder.decode(ByteBuffer.wrap(repl), out, true).isError();
    }

    public boolean canEncode(char c) { return canEncode(String.valueOf(c)); }

    public boolean canEncode(CharSequence cs) {
        CharsetEncoder encoder = charset().newEncoder();
        encoder.onMalformedInput(CodingErrorAction.REPORT).onUnmappableCharacter(CodingErrorAction.REPORT);
        try {
            encoder.encode(CharBuffer.wrap(cs));
            return true;
        } catch (CharacterCodingException e) {
            return false;
        }
    }

    public CodingErrorAction malformedInputAction() { return malformedInputAction; }

    public final CharsetEncoder onMalformedInput(CodingErrorAction newAction) {
        if (newAction == null) throw new IllegalArgumentException("Null action");
        malformedInputAction = newAction;
        implOnMalformedInput(newAction);
        return this;
    }

    protected void implOnMalformedInput(CodingErrorAction newAction) {}

    public CodingErrorAction unmappableCharacterAction() { return unmappableCharacterAction; }

    public final CharsetEncoder onUnmappableCharacter(CodingErrorAction newAction) {
        if (newAction == null) throw new IllegalArgumentException("Null action");
        unmappableCharacterAction = newAction;
        implOnUnmappableCharacter(newAction);
        return this;
    }

    protected void implOnUnmappableCharacter(CodingErrorAction newAction) {}

    public final float averageBytesPerChar() { return averageBytesPerChar; }

    public final float maxBytesPerChar() { return maxBytesPerChar; }

    public final CoderResult encode(CharBuffer in, ByteBuffer out, boolean endOfInput) {
        int next = endOfInput ? END : CODING;
        if (state != RESET && state != CODING && !(endOfInput && state == END)) illegalState(next);
        state = next;
        for (;;) {
            CoderResult result;
            try {
                result = encodeLoop(in, out);
            } catch (BufferUnderflowException e) {
                throw new CoderMalfunctionError(e);
            } catch (BufferOverflowException e) {
                throw new CoderMalfunctionError(e);
            }
            if (result.isOverflow()) return result;
            if (result.isUnderflow()) {
                if (!endOfInput || !in.hasRemaining()) return result;
                result = CoderResult.malformedForLength(in.remaining());
            }
            CodingErrorAction action = result.isMalformed() ? malformedInputAction : unmappableCharacterAction;
            if (action == CodingErrorAction.REPORT) return result;
            if (action == CodingErrorAction.REPLACE) {
                if (out.remaining() < replacement.length) return CoderResult.OVERFLOW;
                out.put(replacement);
            }
            in.position(in.position() + result.length());
        }
    }

    public final CoderResult flush(ByteBuffer out) {
        if (state == END) {
            CoderResult result = implFlush(out);
            if (result.isUnderflow()) state = FLUSHED;
            return result;
        }
        if (state != FLUSHED) illegalState(FLUSHED);
        return CoderResult.UNDERFLOW;
    }

    protected CoderResult implFlush(ByteBuffer out) { return CoderResult.UNDERFLOW; }

    public final CharsetEncoder reset() {
        implReset();
        state = RESET;
        return this;
    }

    protected void implReset() {}

    protected abstract CoderResult encodeLoop(CharBuffer in, ByteBuffer out);

    /** All the input at once, into a buffer that grows as it must. */
    public final ByteBuffer encode(CharBuffer in) throws CharacterCodingException {
        int size = (int) (in.remaining() * averageBytesPerChar()) + 1;
        ByteBuffer out = ByteBuffer.allocate(size);
        reset();
        for (;;) {
            CoderResult result = in.hasRemaining() ? encode(in, out, true) : CoderResult.UNDERFLOW;
            if (result.isUnderflow()) result = flush(out);
            if (result.isUnderflow()) break;
            if (result.isOverflow()) {
                size = 2 * size + 1;
                ByteBuffer larger = ByteBuffer.allocate(size);
                out.flip();
                larger.put(out);
                out = larger;
                continue;
            }
            result.throwException();
        }
        out.flip();
        return out;
    }

    private void illegalState(int next) {
        throw new IllegalStateException("Current state = " + STATE_NAMES[state] + ", new state = " + STATE_NAMES[next]);
    }
}
