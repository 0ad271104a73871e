package java.util.jar;

import java.io.DataOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.io.UnsupportedEncodingException;
import java.util.Iterator;
import java.util.LinkedHashMap;
import java.util.Map;

/**
 * A jar's manifest: a main section of attributes, then one section for each named entry. Lines end in CR LF, LF or
 * CR LF; a line that begins with a space continues the one before. A last line without its end is ignored.
 */
public class Manifest implements Cloneable {
    private static final int LONGEST_LINE = 512;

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
            writeLine(data, "Name: ", (String) entry.getKey());
            ((Attributes) entry.getValue()).write(data);
        }
        data.flush();
    }

    /** Writes "head value", the value in UTF-8, broken into lines of at most 72 bytes. */
    static void writeLine(DataOutputStream out, String head, String value) throws IOException {
        StringBuffer line = new StringBuffer(head);
        if (value != null) {
            byte[] bytes = value.getBytes("UTF8");
            line.append(new String(bytes, 0, 0, bytes.length));
        } else {
            line.append("null");
        }
        line.append("\r\n");
        int length = line.length();
        if (length > 72) {
            for (int at = 70; at < length - 2; at += 72, length += 3) line.insert(at, "\r\n ");
        }
        out.writeBytes(line.toString());
    }

    public void read(InputStream in) throws IOException {
        LineReader lines = new LineReader(in);
        main.read(lines);
        byte[] pending = null;
        boolean skipEmpty = true;
        for (byte[] line; (line = lines.readLine()) != null;) {
            if (line.length == 0 && skipEmpty) continue;
            skipEmpty = false;
            String name;
            if (pending == null) {
                name = nameOf(line);
                if (name == null) throw new IOException("invalid manifest format");
                if (lines.peek() == ' ') {
                    pending = new byte[line.length - 6];
                    System.arraycopy(line, 6, pending, 0, pending.length);
                    continue;
                }
            } else {
                byte[] joined = join(pending, line);
                if (lines.peek() == ' ') {
                    pending = joined;
                    continue;
                }
                name = new String(joined, "UTF8");
                pending = null;
            }
            Attributes section = getAttributes(name);
            if (section == null) {
                section = new Attributes();
                entries.put(name, section);
            }
            section.read(lines);
            skipEmpty = true;
        }
    }

    private static String nameOf(byte[] line) throws UnsupportedEncodingException {
        boolean named = line.length >= 6 && new String(line, 0, 0, 6).equalsIgnoreCase("Name: ");
        return named ? new String(line, 6, line.length - 6, "UTF8") : null;
    }

    /** A line that continues another, without its leading space. */
    static byte[] join(byte[] before, byte[] continuation) {
        byte[] joined = new byte[before.length + continuation.length - 1];
        System.arraycopy(before, 0, joined, 0, before.length);
        System.arraycopy(continuation, 1, joined, before.length, continuation.length - 1);
        return joined;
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
            byte[] line = new byte[LONGEST_LINE];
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
    }
}
