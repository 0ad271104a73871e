import java.io.*;
import java.util.*;
import java.util.jar.*;

/**
 * Writes manifests and properties whose values run over many lines, up to some millions, with the line ends, blanks,
 * escapes and split characters that each format allows, and checks that the class library reads back what was meant,
 * and then what it writes itself. Arguments: a seed and the number of cases. The caller's time limit catches a
 * reader whose time grows faster than its input.
 */
public class Continuations {
    static final int MOST_LINES = 1 << 21;
    static final String PLAIN = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static final String LETTERS = PLAIN + " .,;/-_";

    static Random random;
    /** How many lines the values of a case may still take, so that a case fits the heap. */
    static int linesLeft;

    public static void main(String[] args) throws Exception {
        random = new Random(Long.parseLong(args[0]));
        int count = Integer.parseInt(args[1]);
        for (int i = 0; i < count; i++) {
            long seed = random.nextLong();
            random.setSeed(seed);
            linesLeft = MOST_LINES;
            try {
                if (random.nextBoolean()) manifest(); else properties();
            } catch (Throwable fault) {
                System.out.println("case " + i + " of seed " + args[0] + " (case seed " + seed + "): " + fault);
                fault.printStackTrace(System.out);
                System.exit(1);
            }
        }
        System.out.println(count + " ran");
    }

    /** Mostly short, now and then up to the most lines. */
    static int lineCount() {
        int lines = Math.min(linesLeft, random.nextInt(1 << random.nextInt(22))) + 1;
        linesLeft -= lines - 1;
        return lines;
    }

    static String text(int length) {
        StringBuffer text = new StringBuffer();
        for (int i = 0; i < length; i++) {
            int kind = random.nextInt(20);
            text.append(kind == 0 ? (char) (0xA0 + random.nextInt(0x500)) : kind == 1 ? '\u20AC' : LETTERS.charAt(
                random.nextInt(LETTERS.length())));
        }
        return text.toString();
    }

    static void check(Object read, Object meant, String what) {
        if (!meant.equals(read)) {
            String shown = String.valueOf(read);
            throw new AssertionError(what + ": read " + shown.length() + " characters, not the "
                + String.valueOf(meant).length() + " meant; it begins "
                + shown.substring(0, Math.min(60, shown.length())));
        }
    }

    // Manifests: "Name: value" lines of at most 511 bytes, each continued by lines that begin with a space.

    static void manifest() throws IOException {
        ByteArrayOutputStream out = new ByteArrayOutputStream();
        Map main = new LinkedHashMap();
        main.put("Manifest-Version", "1.0");
        writeAttribute(out, "Manifest-Version", "1.0");
        Map sections = new LinkedHashMap();
        for (int i = random.nextInt(3); i >= 0; i--) {
            String name = "Attr-" + i;
            String value = longValue();
            main.put(name, value);
            writeAttribute(out, name, value);
        }
        for (int i = random.nextInt(3); i > 0; i--) {
            out.write(lineEnd());
            String entry = "entry/" + i + "/" + longValue();
            Map section = new LinkedHashMap();
            writeAttribute(out, "Name", entry);
            for (int j = random.nextInt(3); j >= 0; j--) {
                String value = longValue();
                section.put("Part-" + j, value);
                writeAttribute(out, "Part-" + j, value);
            }
            sections.put(entry, section);
        }
        if (random.nextBoolean()) out.write(lineEnd());
        Manifest read = new Manifest(new ByteArrayInputStream(out.toByteArray()));
        checkManifest(read, main, sections, "manifest");
        ByteArrayOutputStream written = new ByteArrayOutputStream();
        read.write(written);
        checkManifest(new Manifest(new ByteArrayInputStream(written.toByteArray())), main, sections, "written again");
    }

    static String longValue() {
        int lines = lineCount();
        return text(lines == 1 ? random.nextInt(40) : lines * (1 + random.nextInt(3)));
    }

    static byte[] lineEnd() { return random.nextBoolean() ? new byte[] {'\r', '\n'} : new byte[] {'\n'}; }

    /** Breaks the value's UTF-8 where it likes, even inside a character, as a writer may. */
    static void writeAttribute(OutputStream out, String name, String value) throws IOException {
        byte[] head = (name + ": ").getBytes("UTF8");
        byte[] bytes = value.getBytes("UTF8");
        int first = Math.min(bytes.length, random.nextInt(Math.max(1, 500 - head.length)));
        out.write(head);
        out.write(bytes, 0, first);
        for (int at = first; at < bytes.length;) {
            out.write(lineEnd());
            int length = Math.min(bytes.length - at, 1 + random.nextInt(random.nextBoolean() ? 4 : 500));
            out.write(' ');
            out.write(bytes, at, length);
            at += length;
        }
        out.write(lineEnd());
    }

    static void checkManifest(Manifest read, Map main, Map sections, String what) {
        checkAttributes(read.getMainAttributes(), main, what + ", main section");
        check(new ArrayList(read.getEntries().keySet()), new ArrayList(sections.keySet()), what + ", entry names");
        for (Iterator it = sections.entrySet().iterator(); it.hasNext();) {
            Map.Entry section = (Map.Entry) it.next();
            checkAttributes(read.getAttributes((String) section.getKey()), (Map) section.getValue(), what + ", entry");
        }
    }

    static void checkAttributes(Attributes read, Map meant, String what) {
        check(new Integer(read.size()), new Integer(meant.size()), what + ", count");
        for (Iterator it = meant.entrySet().iterator(); it.hasNext();) {
            Map.Entry attribute = (Map.Entry) it.next();
            check(read.getValue((String) attribute.getKey()), attribute.getValue(), what + " " + attribute.getKey());
        }
    }

    // Properties: a line that ends in an odd number of backslashes goes on with the next, whose leading blanks go.

    static void properties() throws IOException {
        StringBuffer out = new StringBuffer();
        Properties meant = new Properties();
        for (int i = random.nextInt(4); i >= 0; i--) {
            if (random.nextBoolean()) out.append(random.nextBoolean() ? "# a comment \\\n" : "\n");
            String key = "key" + i + "." + PLAIN.charAt(random.nextInt(PLAIN.length()));
            String value = longProperty(out, key);
            meant.put(key, value);
        }
        Properties read = new Properties();
        read.load(new ByteArrayInputStream(out.toString().getBytes("ISO-8859-1")));
        checkProperties(read, meant, "properties");
        ByteArrayOutputStream written = new ByteArrayOutputStream();
        read.store(written, "written again");
        Properties again = new Properties();
        again.load(new ByteArrayInputStream(written.toByteArray()));
        checkProperties(again, meant, "written again");
    }

    /** Writes the key, a separator and a value over many lines, and answers the value meant. */
    static String longProperty(StringBuffer out, String key) {
        out.append(key).append(new String[] {"=", " = ", ":", " "}[random.nextInt(4)]);
        StringBuffer value = new StringBuffer();
        for (int line = lineCount(); line > 0; line--) {
            for (int i = random.nextInt(6); i > 0; i--) {
                int kind = random.nextInt(8);
                if (kind == 0) {
                    out.append("\\\\");
                    value.append('\\');
                } else if (kind == 1) {
                    out.append("\\t");
                    value.append('\t');
                } else if (kind == 2) {
                    char ch = (char) (0x100 + random.nextInt(0x3000));
                    out.append("\\u").append(Integer.toHexString(0x10000 | ch).substring(1));
                    value.append(ch);
                } else {
                    char ch = PLAIN.charAt(random.nextInt(PLAIN.length()));
                    out.append(ch);
                    value.append(ch);
                }
            }
            if (line > 1) {
                out.append('\\').append(random.nextBoolean() ? "\n" : "\r\n");
                out.append(new String[] {"", " ", "\t", "  \f "}[random.nextInt(4)]);
            }
        }
        out.append('\n');
        return value.toString();
    }

    static void checkProperties(Properties read, Properties meant, String what) {
        check(new Integer(read.size()), new Integer(meant.size()), what + ", count");
        for (Enumeration keys = meant.keys(); keys.hasMoreElements();) {
            String key = (String) keys.nextElement();
            check(read.getProperty(key), meant.getProperty(key), what + " " + key);
        }
    }
}
