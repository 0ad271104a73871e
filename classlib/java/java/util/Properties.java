package java.util;

import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.io.PrintStream;
import java.io.PrintWriter;

/** A table of strings that can fall back on another, and be kept in a text file. It has no static initialiser. */
public class Properties extends Hashtable {
    private static final long serialVersionUID = 4112578634029874840L;

    private static final int LONGEST_LISTED_VALUE = 40;

    protected Properties defaults;

    public Properties() {}

    public Properties(Properties defaults) { this.defaults = defaults; }

    public Object setProperty(String key, String value) { return put(key, value); }

    public String getProperty(String key) {
        Object value = super.get(key);
        if (value instanceof String) return (String) value;
        return defaults == null ? null : defaults.getProperty(key);
    }

    public String getProperty(String key, String fallback) {
        String value = getProperty(key);
        return value == null ? fallback : value;
    }

    public Enumeration propertyNames() { return withDefaults().keys(); }

    /**
     * Goes through {@link #keys} and {@link #get}, not the table itself, so that a subclass that overrides them (to
     * sort the keys, say) is seen by {@link #propertyNames} and {@link #list}.
     */
    private Hashtable withDefaults() {
        Hashtable all = defaults == null ? new Hashtable() : defaults.withDefaults();
        synchronized (this) {
            for (Enumeration keys = keys(); keys.hasMoreElements();) {
                Object key = keys.nextElement();
                all.put(key, get(key));
            }
        }
        return all;
    }

    public synchronized void load(InputStream in) throws IOException { PropertiesFile.read(in, this); }

    public synchronized void store(OutputStream out, String header) throws IOException {
        PropertiesFile.write(this, header, out);
    }

    /** @deprecated Hides failures; use {@link #store}. */
    public void save(OutputStream out, String header) {
        try {
            store(out, header);
        } catch (IOException hidden) {
            // As documented.
        }
    }

    public void list(PrintStream out) { out.print(listing()); }

    public void list(PrintWriter out) { out.print(listing()); }

    private String listing() {
        String newline = System.getProperty("line.separator");
        StringBuffer text = new StringBuffer("-- listing properties --").append(newline);
        for (Iterator entries = withDefaults().entrySet().iterator(); entries.hasNext();) {
            Map.Entry entry = (Map.Entry) entries.next();
            String value = (String) entry.getValue();
            if (value.length() > LONGEST_LISTED_VALUE) value = value.substring(0, LONGEST_LISTED_VALUE - 3) + "...";
            text.append((String) entry.getKey()).append('=').append(value).append(newline);
        }
        return text.toString();
    }
}
