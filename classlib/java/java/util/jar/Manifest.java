package java.util.jar;

import java.io.ByteArrayOutputStream;
import java.io.DataOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.util.Iterator;
import java.util.LinkedHashMap;
import java.util.Map;

/**
 * A jar's manifest: a main section of attributes, then one section for each named entry. Lines end in CR LF, LF or
 * CR LF; a line that begins with a space continues the one before. A last line without its end is ignored.
 */
public class Manifest implements Cloneable {
    private static final int LONGEST_LINE = 512;
    private static final String NAME = "Name: ";

    private final Attributes main = new Attributes();
    private final Map entries = new LinkedHashMap();

    public Manifest() {}

    public Manifest(InputStream in) throws IOException { read(in); }

    public Manifest(Manifest other) {
        main.putAll(other.getMainAttributes());
        entries.putAll(other.getEntries());
    }

    public Attributes getMainAttributes() { return main; }

    public Map getEntries() { return entries; }

    public Attributes getAttributes(String name) { return (Attributes) getEntries().get(name); }

    public void clear() {
        main.clear();
        entries.clear();
    }

    public void write(OutputStream out) throws IOException {
        DataOutputStream data = new DataOutputStream(out);
        main.writeMain(data);
        for (Iterator it = entries.entrySet().iterator(); it.hasNext();) {
            Map.Entry entry = (Map.Entry) it.next();
            writeLine(data, NAME, (String) entry.getKey());
            ((Attributes) entry.getValue()).write(data);
        }
        data.flush();
    }

    /**
     * Writes "head value", the value in UTF-8, broken into lines of at most 72 bytes with their ends: 70 bytes of the
     * text on the first, and a space and 69 on each that continues it.
     */
    static void writeLine(DataOutputStream out, String head, String value) throws IOException {
        String text = head;
        if (value != null) {
            byte[] bytes = value.getBytes("UTF8");
            text = text.concat(new String(bytes, 0, 0, bytes.length));
        } else {
            text = text.concat("null");
        }
        int at = Math.min(text.length(), 70);
        StringBuffer lines = new StringBuffer(text.length() + text.length() / 23 + 2).append(text.substring(0, at));
        for (; at < text.length(); at += 69) {
            lines.append("\r\n ").append(text.substring(at, Math.min(at + 69, text.length())));
        }
        out.writeBytes(lines.append("\r\n").toString());
    }

    public void read(InputStream in) throws IOException {
        LineReader lines = new LineReader(in);
        main.read(lines);
        boolean skipEmpty = true;
        for (byte[] line; (line = lines.readLine()) != null;) {
            if (line.length == 0 && skipEmpty) continue;
            skipEmpty = false;
            if (!isNameLine(line)) throw new IOException("invalid manifest format");
            String name = new String(lines.readValue(line, NAME.length()), "UTF8");
            Attributes section = getAttributes(name);
            if (section == null) {
                section = new Attributes();
                entries.put(name, section);
            }
            section.read(lines);
            skipEmpty = true;
        }
    }

    private static boolean isNameLine(byte[] line) {
        return line.length >= NAME.length() && new String(line, 0, 0, NAME.length()).equalsIgnoreCase(NAME);
    }

    public boolean equals(Object other) {
        if (!(other instanceof Manifest)) return false;
        Manifest manifest = (Manifest) other;
        return main.equals(manifest.getMainAttributes()) && entries.equals(manifest.getEntries());
    }

    public int hashCode() { return main.hashCode() + entries.hashCode(); }

    public Object clone() { return new Manifest(this); }

    /** Reads lines of fewer than 512 bytes, without their ends, and looks at the byte that follows. */
    static final class LineReader {
        private final InputStream in;
        private final byte[] buffer = new byte[8192];
        private final byte[] line = new byte[LONGEST_LINE];
        private int next;
        private int end;

        LineReader(InputStream in) { this.in = in; }

        private boolean fill() throws IOException {
            if (next < end) return true;
            end = Math.max(in.read(buffer, 0, buffer.length), 0);
            next = 0;
            return end > 0;
        }

        int peek() throws IOException { return fill() ? buffer[next] : -1; }

        /** Null at the end, where a line left without its end is dropped. */
        byte[] readLine() throws IOException {
            int length = 0;
            while (true) {
                if (!fill()) return null;
                byte b = buffer[next++];
                if (b == '\n') break;
                if (length == LONGEST_LINE - 1) throw new IOException("line too long");
                line[length++] = b;
            }
            if (length > 0 && line[length - 1] == '\r') length--;
            byte[] exact = new byte[length];
            System.arraycopy(line, 0, exact, 0, length);
            return exact;
        }

        /**
         * The value that begins at {@code start} of a line, with the lines that continue it joined on without their
         * leading spaces. A value may run over any number of lines, so they are gathered in one growing buffer.
         */
        byte[] readValue(byte[] line, int start) throws IOException {
            ByteArrayOutputStream value = new ByteArrayOutputStream(line.length - start);
            value.write(line, start, line.length - start);
            for (byte[] more; peek() == ' ' && (more = readLine()) != null;) value.write(more, 1, more.length - 1);
            return value.toByteArray();
        }
    }
}
