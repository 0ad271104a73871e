package java.util;

import java.io.BufferedReader;
import java.io.IOException;
import java.io.InputStream;
import java.io.InputStreamReader;
import java.io.OutputStream;

/** The text form of {@link Properties}: lines of ISO-8859-1 with backslash escapes. */
final class PropertiesFile {
    private static final String ENCODING = "ISO-8859-1";
    private static final String BLANKS = " \t\f";
    private static final String SEPARATORS = "=:";
    private static final String KEY_ENDS = BLANKS + SEPARATORS;
    private static final String CONTROLS = "\t\n\r\f";
    private static final String CONTROL_LETTERS = "tnrf";
    private static final int HEX_DIGITS = 4;

    private PropertiesFile() {}

    static void read(InputStream in, Properties properties) throws IOException {
        BufferedReader lines = new BufferedReader(new InputStreamReader(in, ENCODING));
        for (String line; (line = nextLine(lines)) != null;) {
            if (line.length() == 0 || line.startsWith("#") || line.startsWith("!")) continue;
            if (isContinued(line)) line = joinContinued(line, lines);
            int keyEnd = findKeyEnd(line);
            int valueStart = skipBlanks(line, keyEnd);
            if (isAt(SEPARATORS, line, valueStart)) valueStart = skipBlanks(line, valueStart + 1);
            properties.put(unescape(line.substring(0, keyEnd)), unescape(line.substring(valueStart)));
        }
    }

    /**
     * The line joined with those that continue it, each without the backslash that continues it. A line's own
     * backslashes decide whether another follows, since what it is joined to ends in escaped pairs of them. A value
     * may run over any number of lines, so they are gathered in one growing buffer.
     */
    private static String joinContinued(String line, BufferedReader lines) throws IOException {
        StringBuffer joined = new StringBuffer();
        String more = line;
        for (; more != null && isContinued(more); more = nextLine(lines)) {
            joined.append(more.substring(0, more.length() - 1));
        }
        return more == null ? joined.toString() : joined.append(more).toString();
    }

    private static String nextLine(BufferedReader lines) throws IOException {
        String line = lines.readLine();
        return line == null ? null : line.substring(skipBlanks(line, 0));
    }

    private static boolean isAt(String choices, String line, int at) {
        return at < line.length() && choices.indexOf(line.charAt(at)) >= 0;
    }

    private static int skipBlanks(String line, int at) {
        while (isAt(BLANKS, line, at)) at++;
        return at;
    }

    /** Whether the line ends in a backslash that is not itself escaped. */
    private static boolean isContinued(String line) {
        int start = line.length();
        while (start > 0 && line.charAt(start - 1) == '\\') start--;
        return (line.length() - start) % 2 == 1;
    }

    private static int findKeyEnd(String line) {
        int at = 0;
        while (at < line.length() && !isAt(KEY_ENDS, line, at)) at += line.charAt(at) == '\\' ? 2 : 1;
        return at;
    }

    private static String unescape(String text) {
        if (text.indexOf('\\') < 0) return text;
        StringBuffer plain = new StringBuffer(text.length());
        for (int i = 0; i < text.length(); i++) {
            char ch = text.charAt(i);
            if (ch == '\\') {
                ch = text.charAt(++i);
                if (ch == 'u') {
                    ch = parseHex(text, i + 1);
                    i += HEX_DIGITS;
                } else if (CONTROL_LETTERS.indexOf(ch) >= 0) {
                    ch = CONTROLS.charAt(CONTROL_LETTERS.indexOf(ch));
                }
            }
            plain.append(ch);
        }
        return plain.toString();
    }

    private static char parseHex(String text, int start) {
        int value = 0;
        for (int i = start; i < start + HEX_DIGITS; i++) {
            int digit = i < text.length() ? Character.digit(text.charAt(i), 16) : -1;
            if (digit < 0) throw new IllegalArgumentException("Malformed \\uxxxx encoding.");
            value = value * 16 + digit;
        }
        return (char) value;
    }

    static void write(Properties properties, String header, OutputStream out) throws IOException {
        String newline = System.getProperty("line.separator");
        StringBuffer text = new StringBuffer();
        // A line break in the header would turn the rest of it into properties.
        if (header != null) text.append('#').append(header.replace('\n', ' ').replace('\r', ' ')).append(newline);
        text.append('#').append(new Date()).append(newline);
        for (Iterator entries = properties.entrySet().iterator(); entries.hasNext();) {
            Map.Entry entry = (Map.Entry) entries.next();
            escape((String) entry.getKey(), true, text);
            escape((String) entry.getValue(), false, text.append('='));
            text.append(newline);
        }
        out.write(text.toString().getBytes(ENCODING));
        out.flush();
    }

    private static void escape(String text, boolean isKey, StringBuffer out) {
        for (int i = 0; i < text.length(); i++) {
            char ch = text.charAt(i);
            if (CONTROLS.indexOf(ch) >= 0) {
                out.append('\\').append(CONTROL_LETTERS.charAt(CONTROLS.indexOf(ch)));
            } else if (ch < ' ' || ch > '~') {
                String hex = Integer.toHexString(ch).toUpperCase();
                out.append("\\u").append("0000".substring(hex.length())).append(hex);
            } else {
                if ("\\=:#!".indexOf(ch) >= 0 || ch == ' ' && (isKey || i == 0)) out.append('\\');
                out.append(ch);
            }
        }
    }
}
