import java.nio.*;
import java.nio.charset.*;

/** Charsets by name, their coders a buffer at a time, and what they do with input that is malformed or unmappable. */
public class Charsets {
    static String hex(ByteBuffer bytes) {
        StringBuffer text = new StringBuffer();
        while (bytes.hasRemaining()) {
            String digits = Integer.toHexString(bytes.get() & 0xFF);
            text.append(digits.length() == 1 ? "0" + digits : digits);
        }
        return text.toString();
    }

    public static void main(String[] args) throws Exception {
        System.out.println(Charset.forName("utf8") + " " + Charset.forName("latin1") + " " + Charset.forName("UnicodeBigUnmarked") + " " + Charset.isSupported("EBCDIC")); // expect: UTF-8 ISO-8859-1 UTF-16BE false
        System.out.println(Charset.availableCharsets().keySet()); // expect: [ISO-8859-1, US-ASCII, UTF-16, UTF-16BE, UTF-16LE, UTF-8, windows-1252]
        String text = "a\u00e9\u20ac\ud834\udd1e";
        String[] names = {"UTF-8", "UTF-16", "UTF-16LE", "ISO-8859-1", "windows-1252"};
        for (int i = 0; i < names.length; i++) {
            Charset charset = Charset.forName(names[i]);
            ByteBuffer encoded = charset.encode(text);
            String round = charset.decode(encoded.duplicate()).toString();
            System.out.println(names[i] + " " + hex(encoded) + " " + round.equals(text));
        }
        // expect: UTF-8 61c3a9e282acf09d849e true
        // expect: UTF-16 feff006100e920acd834dd1e true
        // expect: UTF-16LE 6100e900ac2034d81edd true
        // expect: ISO-8859-1 61e93f3f false
        // expect: windows-1252 61e9803f false

        CharsetDecoder strict = Charset.forName("UTF-8").newDecoder();
        try {
            strict.decode(ByteBuffer.wrap(new byte[] {'o', 'k', (byte) 0xC0, (byte) 0xAF}));
        } catch (MalformedInputException e) {
            System.out.println(e.getMessage()); // expect: Input length = 1
        }
        CharsetEncoder ascii = Charset.forName("US-ASCII").newEncoder();
        System.out.println(ascii.canEncode('a') + " " + ascii.canEncode("\u00e9")); // expect: true false
        try {
            ascii.encode(CharBuffer.wrap("caf\u00e9"));
        } catch (UnmappableCharacterException e) {
            System.out.println("unmappable " + e.getInputLength()); // expect: unmappable 1
        }
        ascii.onUnmappableCharacter(CodingErrorAction.IGNORE);
        System.out.println(hex(ascii.encode(CharBuffer.wrap("caf\u00e9!")))); // expect:63616621

        // A character split between two buffers of input waits for the rest.
        CharsetDecoder decoder = Charset.forName("UTF-8").newDecoder();
        CharBuffer out = CharBuffer.allocate(8);
        ByteBuffer first = ByteBuffer.wrap(new byte[] {'x', (byte) 0xE2, (byte) 0x82});
        CoderResult result = decoder.decode(first, out, false);
        System.out.println(result + " " + first.remaining()); // expect: UNDERFLOW 2
        ByteBuffer rest = ByteBuffer.allocate(3);
        rest.put(first).put((byte) 0xAC).flip();
        System.out.println(decoder.decode(rest, out, true) + " " + decoder.flush(out)); // expect: UNDERFLOW UNDERFLOW
        out.flip();
        System.out.println(out.toString().equals("x\u20ac") + " " + CoderResult.malformedForLength(3) + " " + CodingErrorAction.REPLACE); // expect: true MALFORMED[3] REPLACE
        try {
            decoder.decode(ByteBuffer.wrap(new byte[] {'y'}), out, false);
        } catch (IllegalStateException e) {
            System.out.println(e.getMessage()); // expect: Current state = FLUSHED, new state = CODING
        }
        try {
            Charset.forName("bad name");
        } catch (IllegalCharsetNameException e) {
            System.out.println("illegal " + e.getCharsetName()); // expect: illegal bad name
        }

        CharBuffer chars = CharBuffer.wrap("hello world");
        chars.position(6);
        System.out.println(chars + " " + chars.length() + " " + chars.charAt(0) + " " + chars.subSequence(1, 3) + " " + chars.isReadOnly()); // expect: world 5 w or true
    }
}
