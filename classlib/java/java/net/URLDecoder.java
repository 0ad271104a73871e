package java.net;

import java.io.ByteArrayOutputStream;
import java.io.UnsupportedEncodingException;

/** Reverses URLEncoder: '+' is a space, and each run of %XY escapes is the bytes of characters in an encoding. */
public class URLDecoder {
    public URLDecoder() {}

    /** @deprecated the result depends on the platform's encoding; name the encoding */
    public static String decode(String s) {
        try {
            return decode(s, System.getProperty("file.encoding", "UTF-8"));
        } catch (UnsupportedEncodingException e) {
            try {
                return decode(s, "UTF-8");
            } catch (UnsupportedEncodingException impossible) {
                throw new InternalError("UTF-8 is not known");
            }
        }
    }

    public static String decode(String s, String enc) throws UnsupportedEncodingException {
        if (enc == null) throw new NullPointerException("charsetName");
        if (enc.length() == 0) throw new UnsupportedEncodingException("URLDecoder: empty string enc parameter");
        "".getBytes(enc);
        StringBuffer decoded = new StringBuffer(s.length());
        for (int i = 0; i < s.length();) {
            char c = s.charAt(i);
            if (c == '+') {
                decoded.append(' ');
                i++;
            } else if (c != '%') {
                decoded.append(c);
                i++;
            } else {
                ByteArrayOutputStream bytes = new ByteArrayOutputStream();
                while (i < s.length() && s.charAt(i) == '%') {
                    if (i + 2 >= s.length()) {
                        throw new IllegalArgumentException("URLDecoder: Incomplete trailing escape (%) pattern");
                    }
                    int high = Character.digit(s.charAt(i + 1), 16), low = Character.digit(s.charAt(i + 2), 16);
                    if (high < 0 || low < 0) {
                        throw new IllegalArgumentException("URLDecoder: Illegal hex characters in escape (%) pattern - "
                                                           + "For input string: \"" + s.substring(i + 1, i + 3) + "\"");
                    }
                    bytes.write(high << 4 | low);
                    i += 3;
                }
                decoded.append(bytes.toString(enc));
            }
        }
        return decoded.toString();
    }
}
