package java.util.prefs;

/** The Base64 alphabet with padding, in which putByteArray stores its bytes. */
final class Base64 {
    private static final String ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

    private Base64() {}

    static String encode(byte[] bytes) {
        StringBuffer out = new StringBuffer((bytes.length + 2) / 3 * 4);
        for (int i = 0; i < bytes.length; i += 3) {
            int remaining = bytes.length - i;
            int group = (bytes[i] & 0xff) << 16;
            if (remaining > 1) group |= (bytes[i + 1] & 0xff) << 8;
            if (remaining > 2) group |= bytes[i + 2] & 0xff;
            out.append(ALPHABET.charAt(group >> 18 & 63));
            out.append(ALPHABET.charAt(group >> 12 & 63));
            out.append(remaining > 1 ? ALPHABET.charAt(group >> 6 & 63) : '=');
            out.append(remaining > 2 ? ALPHABET.charAt(group & 63) : '=');
        }
        return out.toString();
    }

    /** Refuses text that is not whole groups of four of the alphabet, padded only at the end. */
    static byte[] decode(String text) {
        int length = text.length();
        if (length % 4 != 0) throw new IllegalArgumentException("String length must be a multiple of four.");
        int padding = 0;
        if (length > 0 && text.charAt(length - 1) == '=') padding++;
        if (length > 1 && text.charAt(length - 2) == '=') padding++;
        byte[] bytes = new byte[length / 4 * 3 - padding];
        int written = 0;
        for (int i = 0; i < length; i += 4) {
            int group = 0;
            for (int j = 0; j < 4; j++) {
                boolean padded = i + j >= length - padding;
                group = group << 6 | (padded ? 0 : digit(text.charAt(i + j)));
            }
            for (int shift = 16; shift >= 0 && written < bytes.length; shift -= 8) bytes[written++] = (byte) (group >> shift);
        }
        return bytes;
    }

    private static int digit(char c) {
        int value = ALPHABET.indexOf(c);
        if (value < 0) throw new IllegalArgumentException("Illegal character " + c);
        return value;
    }
}
