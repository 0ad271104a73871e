package java.nio.charset;

/** Text could not be encoded or decoded. */
public class CharacterCodingException extends java.io.IOException {
    public CharacterCodingException() {}
}
