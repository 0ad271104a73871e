package java.net;

import java.io.UnsupportedEncodingException;

/**
 * Converts text to the form of an HTML form's values: letters, digits and ".-*_" stay, a space becomes '+', and every
 * other character becomes the bytes of its encoding, each written %XY.
 */
public class URLEncoder {
    private static final String KEPT = ".-*_";

    private URLEncoder() {}

    /** @deprecated the result depends on the platform's encoding; name the encoding */
    public static String encode(String s) {
        try {
            return encode(s, System.getProperty("file.encoding", "UTF-8"));
        } catch (UnsupportedEncodingException e) {
            try {
                return encode(s, "UTF-8");
            } catch (UnsupportedEncodingException impossible) {
                throw new InternalError("UTF-8 is not known");
            }
        }
    }

    public static String encode(String s, String enc) throws UnsupportedEncodingException {
        if (enc == null) throw new NullPointerException("charsetName");
        if (enc.length() == 0) throw new UnsupportedEncodingException("URLEncoder: empty string enc parameter");
        "".getBytes(enc);
        StringBuffer encoded = new StringBuffer(s.length());
        for (int i = 0; i < s.length();) {
            char c = s.charAt(i);
            if (isKept(c)) {
                encoded.append(c);
                i++;
            } else if (c == ' ') {
                encoded.append('+');
                i++;
            } else {
                int end = i;
                while (end < s.length() && !isKept(s.charAt(end)) && s.charAt(end) != ' ') end++;
                byte[] bytes = s.substring(i, end).getBytes(enc);
                for (int b = 0; b < bytes.length; b++) {
                    encoded.append('%').append(Character.toUpperCase(Character.forDigit(bytes[b] >> 4 & 0xF, 16)))
                        .append(Character.toUpperCase(Character.forDigit(bytes[b] & 0xF, 16)));
                }
                i = end;
            }
        }
        return encoded.toString();
    }

    private static boolean isKept(char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || KEPT.indexOf(c) >= 0;
    }
}
