package java.nio.charset;

/** The input holds a character that the other side cannot represent. */
public class UnmappableCharacterException extends CharacterCodingException {
    private final int inputLength;

    public UnmappableCharacterException(int inputLength) { this.inputLength = inputLength; }

    public int getInputLength() { return inputLength; }

    public String getMessage() { return "Input length = " + inputLength; }
}
