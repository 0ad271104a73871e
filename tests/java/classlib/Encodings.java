import java.io.*;

/** The forms of UTF-16 and windows-1252, by their historic names, through strings, readers and writers. */
public class Encodings {
    static void show(String value) { System.out.println(value); }

    static String hex(byte[] bytes) {
        StringBuffer text = new StringBuffer();
        for (int i = 0; i < bytes.length; i++) {
            text.append(i == 0 ? "" : " ").append(Integer.toHexString(0x100 | bytes[i] & 0xFF).substring(1));
        }
        return text.toString();
    }

    static String escaped(String text) {
        StringBuffer out = new StringBuffer();
        for (int i = 0; i < text.length(); i++) {
            char ch = text.charAt(i);
            out.append(ch >= ' ' && ch < 0x7F ? String.valueOf(ch) : "<" + Integer.toHexString(ch) + ">");
        }
        return out.toString();
    }

    static byte[] bytes(int[] values) {
        byte[] bytes = new byte[values.length];
        for (int i = 0; i < values.length; i++) bytes[i] = (byte) values[i];
        return bytes;
    }

    /** Hands out one byte at a time, so that a mark or a character may be cut anywhere. */
    static class Trickle extends ByteArrayInputStream {
        Trickle(byte[] bytes) { super(bytes); }

        public synchronized int read(byte[] target, int start, int length) {
            return super.read(target, start, Math.min(length, 1));
        }
    }

    public static void main(String[] args) throws Exception {
        String text = "a\u20ac";
        String[] names = {"UTF-16", "UnicodeBig", "UnicodeLittle", "UTF-16LE", "UTF-16BE", "UnicodeBigUnmarked",
                          "unicodelittleunmarked", "Cp1252"};
        for (int i = 0; i < names.length; i++) show(names[i] + ": " + hex(text.getBytes(names[i])));
        // expect: UTF-16: fe ff 00 61 20 ac
        // expect: UnicodeBig: fe ff 00 61 20 ac
        // expect: UnicodeLittle: ff fe 61 00 ac 20
        // expect: UTF-16LE: 61 00 ac 20
        // expect: UTF-16BE: 00 61 20 ac
        // expect: UnicodeBigUnmarked: 00 61 20 ac
        // expect: unicodelittleunmarked: 61 00 ac 20
        // expect: Cp1252: 61 80

        int[][] decoded = {{0xFF, 0xFE, 0x61, 0, 0xAC, 0x20}, {0xFE, 0xFF, 0, 0x61}, {0, 0x61, 0xFE, 0xFF, 0x20}};
        String[] decoders = {"UTF-16", "UTF-16", "UTF-16"};
        for (int i = 0; i < decoded.length; i++) show(escaped(new String(bytes(decoded[i]), decoders[i])));
        // expect: a<20ac>
        // expect: a
        // expect: a<feff><fffd>
        show(escaped(new String(bytes(decoded[0]), "UnicodeBig")) + " "
             + escaped(new String(bytes(decoded[1]), "UnicodeLittle")) + " "
             + escaped(new String(bytes(decoded[1]), "UTF-16LE"))); // expect: a<20ac> a <fffe><6100>

        String typography = "\u201cquoted\u201d \u2030 \u0152\u0178 \u00e9 \u0100";
        show(hex(typography.getBytes("windows-1252"))); // expect: 93 71 75 6f 74 65 64 94 20 89 20 8c 9f 20 e9 20 3f
        show(escaped(new String(bytes(new int[] {0x80, 0x81, 0x9D, 0x9F, 0xA0, 0xFF}), "cp1252")));
        // expect: <20ac><fffd><fffd><178><a0><ff>
        show(hex("\ud83d\ude00!".getBytes("Cp1252"))); // expect: 3f 21

        // A reader takes the mark off the stream's start only, even when the bytes come one at a time.
        byte[] marked = bytes(new int[] {0xFF, 0xFE, 0x61, 0, 0xFF, 0xFE, 0xAC, 0x20, 0x62});
        InputStreamReader reader = new InputStreamReader(new Trickle(marked), "UTF-16");
        StringBuffer read = new StringBuffer();
        for (int ch; (ch = reader.read()) != -1;) read.append((char) ch);
        show(reader.getEncoding() + " " + escaped(read.toString())); // expect: UTF-16 a<feff><20ac><fffd>
        reader = new InputStreamReader(new Trickle(bytes(new int[] {0, 0x61})), "UnicodeLittle");
        show(escaped("" + (char) reader.read()) + " " + reader.read()); // expect: <6100> -1

        ByteArrayOutputStream out = new ByteArrayOutputStream();
        OutputStreamWriter writer = new OutputStreamWriter(out, "UTF-16");
        writer.write('a');
        writer.write("b\u20ac");
        writer.flush();
        writer.write("c");
        writer.close();
        show(writer.getEncoding() + " " + hex(out.toByteArray())); // expect: null fe ff 00 61 00 62 20 ac 00 63

        String[] asked = {"UTF-16", "utf-16le", "UTF-16BE", "UnicodeBig", "UNICODELITTLE", "windows-1252", "utf-8",
                          "latin1"};
        StringBuffer canonical = new StringBuffer();
        for (int i = 0; i < asked.length; i++) {
            canonical.append(new OutputStreamWriter(new ByteArrayOutputStream(), asked[i]).getEncoding()).append(' ');
        }
        show(canonical.toString().trim());
        // expect: UTF-16 UnicodeLittleUnmarked UnicodeBigUnmarked UnicodeBig UnicodeLittle Cp1252 UTF8 ISO8859_1

        String[] unknown = {"EBCDIC-XYZ", "UTF-32", ""};
        for (int i = 0; i < unknown.length; i++) {
            try {
                new InputStreamReader(new ByteArrayInputStream(new byte[0]), unknown[i]);
                show("accepted");
            } catch (UnsupportedEncodingException e) {
                show("refused [" + e.getMessage() + "]");
            }
        }
        // expect: refused [EBCDIC-XYZ]
        // expect: refused [UTF-32]
        // expect: refused []
        try {
            "x".getBytes("Cp9999");
        } catch (UnsupportedEncodingException e) {
            show(e.getMessage()); // expect: Cp9999
        }
    }
}
