package java.util.jar;

import java.io.DataOutputStream;
import java.io.IOException;
import java.util.Collection;
import java.util.Iterator;
import java.util.LinkedHashMap;
import java.util.Map;
import java.util.Set;

/** The attributes of one section of a manifest: names, compared without regard to case, and their text values. */
public class Attributes implements Map, Cloneable {
    protected Map map;

    public Attributes() { this(11); }

    public Attributes(int size) { map = new LinkedHashMap(size); }

    public Attributes(Attributes other) { map = new LinkedHashMap(other); }

    public Object get(Object name) { return map.get(name); }

    public String getValue(String name) { return (String) get(new Name(name)); }

    public String getValue(Name name) { return (String) get(name); }

    /** Both must be of their proper types, or this throws ClassCastException. */
    public Object put(Object name, Object value) { return map.put((Name) name, (String) value); }

    public String putValue(String name, String value) { return (String) put(new Name(name), value); }

    public Object remove(Object name) { return map.remove(name); }

    public boolean containsValue(Object value) { return map.containsValue(value); }

    public boolean containsKey(Object name) { return map.containsKey(name); }

    public void putAll(Map other) { map.putAll((Attributes) other); }

    public void clear() { map.clear(); }

    public int size() { return map.size(); }

    public boolean isEmpty() { return map.isEmpty(); }

    public Set keySet() { return map.keySet(); }

    public Collection values() { return map.values(); }

    public Set entrySet() { return map.entrySet(); }

    public boolean equals(Object other) { return map.equals(other); }

    public int hashCode() { return map.hashCode(); }

    public Object clone() { return new Attributes(this); }

    /** Writes the main section: its version first, then the rest, then the empty line that ends it. */
    void writeMain(DataOutputStream out) throws IOException {
        Name versionName = Name.MANIFEST_VERSION;
        String version = getValue(versionName);
        if (version == null) {
            versionName = Name.SIGNATURE_VERSION;
            version = getValue(versionName);
        }
        if (version != null) out.writeBytes(versionName + ": " + version + "\r\n");
        writeEntries(out, version == null ? null : versionName);
    }

    void write(DataOutputStream out) throws IOException { writeEntries(out, null); }

    private void writeEntries(DataOutputStream out, Name skipped) throws IOException {
        for (Iterator it = entrySet().iterator(); it.hasNext();) {
            Map.Entry entry = (Map.Entry) it.next();
            if (entry.getKey().equals(skipped)) continue;
            Manifest.writeLine(out, entry.getKey() + ": ", (String) entry.getValue());
        }
        out.writeBytes("\r\n");
    }

    /** Reads attribute lines up to an empty line or the end. */
    void read(Manifest.LineReader in) throws IOException {
        for (byte[] line; (line = in.readLine()) != null;) {
            if (line.length == 0) break;
            if (line[0] == ' ') throw new IOException("misplaced continuation line");
            int colon = 0;
            while (colon < line.length && line[colon] != ':') colon++;
            if (colon + 1 >= line.length || line[colon + 1] != ' ') throw new IOException("invalid header field");
            String name = new String(line, 0, 0, colon);
            String value = new String(in.readValue(line, colon + 2), "UTF8");
            try {
                putValue(name, value);
            } catch (IllegalArgumentException badName) {
                throw new IOException("invalid header field name: " + name);
            }
        }
    }

    /** The name of an attribute: ASCII letters, digits, '_' and '-', at most 70 of them. */
    public static class Name {
        public static final Name MANIFEST_VERSION = new Name("Manifest-Version");
        public static final Name SIGNATURE_VERSION = new Name("Signature-Version");
        public static final Name CONTENT_TYPE = new Name("Content-Type");
        public static final Name CLASS_PATH = new Name("Class-Path");
        public static final Name MAIN_CLASS = new Name("Main-Class");
        public static final Name SEALED = new Name("Sealed");
        public static final Name EXTENSION_LIST = new Name("Extension-List");
        public static final Name EXTENSION_NAME = new Name("Extension-Name");
        public static final Name EXTENSION_INSTALLATION = new Name("Extension-Installation");
        public static final Name IMPLEMENTATION_TITLE = new Name("Implementation-Title");
        public static final Name IMPLEMENTATION_VERSION = new Name("Implementation-Version");
        public static final Name IMPLEMENTATION_VENDOR = new Name("Implementation-Vendor");
        public static final Name IMPLEMENTATION_VENDOR_ID = new Name("Implementation-Vendor-Id");
        public static final Name IMPLEMENTATION_URL = new Name("Implementation-URL");
        public static final Name SPECIFICATION_TITLE = new Name("Specification-Title");
        public static final Name SPECIFICATION_VERSION = new Name("Specification-Version");
        public static final Name SPECIFICATION_VENDOR = new Name("Specification-Vendor");

        private final String name;
        private final int hash;

        public Name(String name) {
            if (name == null) throw new NullPointerException("name");
            if (!isValid(name)) throw new IllegalArgumentException(name);
            this.name = name.intern();
            hash = name.toLowerCase().hashCode();
        }

        private static boolean isValid(String name) {
            int length = name.length();
            if (length == 0 || length > 70) return false;
            for (int i = 0; i < length; i++) {
                char ch = name.charAt(i);
                boolean valid = ch >= 'a' && ch <= 'z' || ch >= 'A' && ch <= 'Z' || ch >= '0' && ch <= '9' || ch == '_'
                                || ch == '-';
                if (!valid) return false;
            }
            return true;
        }

        public boolean equals(Object other) {
            return other instanceof Name && name.equalsIgnoreCase(((Name) other).name);
        }

        public int hashCode() { return hash; }

        public String toString() { return name; }
    }
}
