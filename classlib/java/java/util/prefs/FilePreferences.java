package java.util.prefs;

import java.io.File;
import java.io.FileInputStream;
import java.io.FileOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.util.HashMap;
import java.util.Iterator;
import java.util.Map;
import java.util.Properties;

/**
 * A node kept in a directory of its own, named by the node's name made safe for any file system, with its entries in
 * a properties file there. Changes wait in memory until flush or sync, which read the file again, lay this process's
 * changes over it and write the result, so that two programs that change different keys keep both changes.
 *
 * Escaping keeps lower-case letters, digits and '-'; an upper-case letter becomes '_' and the letter in lower case,
 * so that names differing only in case stay apart where the file system ignores case, and any other character is '%'
 * and four hexadecimal digits. An escaped name has no '.', so it never meets the entries file, and no separator.
 */
final class FilePreferences extends AbstractPreferences {
    private static final String ENTRIES_FILE = "prefs.properties";
    private static final String PENDING_FILE = "prefs.new";

    /** Marks a key removed in this process and not yet from the file. */
    private static final Object REMOVED = new Object();

    private final File directory;
    private Properties stored;
    private final HashMap changes = new HashMap();
    /** False while a node made in this process has no directory yet; the root's is made only for a change. */
    private boolean created;

    FilePreferences(File rootDirectory) {
        super(null, "");
        directory = rootDirectory;
        created = true;
    }

    private FilePreferences(FilePreferences parent, String name) {
        super(parent, name);
        directory = new File(parent.directory, escape(name));
        newNode = !directory.isDirectory();
    }

    protected String getSpi(String key) {
        Object changed = changes.get(key);
        if (changed == REMOVED) return null;
        if (changed != null) return (String) changed;
        return stored().getProperty(key);
    }

    protected void putSpi(String key, String value) { changes.put(key, value); }

    protected void removeSpi(String key) { changes.put(key, REMOVED); }

    protected String[] keysSpi() {
        Properties merged = new Properties();
        merged.putAll(stored());
        applyChanges(merged);
        return (String[]) merged.keySet().toArray(new String[merged.size()]);
    }

    protected String[] childrenNamesSpi() {
        File[] files = directory.listFiles();
        if (files == null) return new String[0];
        String[] names = new String[files.length];
        int count = 0;
        for (int i = 0; i < files.length; i++) {
            String name = unescape(files[i].getName());
            if (name != null && files[i].isDirectory()) names[count++] = name;
        }
        String[] result = new String[count];
        System.arraycopy(names, 0, result, 0, count);
        return result;
    }

    protected AbstractPreferences childSpi(String name) { return new FilePreferences(this, name); }

    /** Children are gone from the store already, so the directory is empty but for its own files. */
    protected void removeNodeSpi() throws BackingStoreException {
        changes.clear();
        stored = new Properties();
        new File(directory, PENDING_FILE).delete();
        File entries = new File(directory, ENTRIES_FILE);
        if (entries.exists() && !entries.delete()) throw notWritable();
        if (directory.exists() && !directory.delete()) throw notWritable();
    }

    protected void syncSpi() throws BackingStoreException {
        if (isRemoved()) return;
        stored = null;
        write();
    }

    protected void flushSpi() throws BackingStoreException {
        if (isRemoved()) return;
        if (!changes.isEmpty()) stored = null;
        write();
    }

    /**
     * Makes the directory of a new node on its first flush, as a node exists in the store once flushed, and later
     * only for a change, so that a tree removed by another program does not come back empty. Reads the file afresh
     * when nothing is cached and lays the changes over it.
     */
    private void write() throws BackingStoreException {
        if (!created || !changes.isEmpty()) {
            if (!directory.isDirectory() && !directory.mkdirs()) throw notWritable();
            created = true;
        }
        if (changes.isEmpty()) return;
        Properties merged = stored();
        applyChanges(merged);
        File pending = new File(directory, PENDING_FILE);
        File entries = new File(directory, ENTRIES_FILE);
        try {
            OutputStream out = new FileOutputStream(pending);
            try {
                merged.store(out, null);
            } finally {
                out.close();
            }
        } catch (IOException e) {
            pending.delete();
            throw notWritable();
        }
        // Where a rename does not replace its target, the old file must go first.
        if (!pending.renameTo(entries) && !(entries.delete() && pending.renameTo(entries))) throw notWritable();
        changes.clear();
    }

    private void applyChanges(Properties entries) {
        for (Iterator i = changes.entrySet().iterator(); i.hasNext();) {
            Map.Entry change = (Map.Entry) i.next();
            if (change.getValue() == REMOVED) entries.remove(change.getKey());
            else entries.put(change.getKey(), change.getValue());
        }
    }

    /** The entries as the file last held them; a file that cannot be read holds none. */
    private Properties stored() {
        if (stored != null) return stored;
        stored = new Properties();
        File entries = new File(directory, ENTRIES_FILE);
        if (!entries.isFile()) return stored;
        try {
            InputStream in = new FileInputStream(entries);
            try {
                stored.load(in);
            } finally {
                in.close();
            }
        } catch (IOException e) {
            stored = new Properties();
        } catch (IllegalArgumentException e) {
            stored = new Properties();
        }
        return stored;
    }

    private BackingStoreException notWritable() {
        return new BackingStoreException("Preferences directory " + directory + " is not writable");
    }

    static String escape(String name) {
        StringBuffer out = new StringBuffer(name.length());
        for (int i = 0; i < name.length(); i++) {
            char c = name.charAt(i);
            if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-') {
                out.append(c);
            } else if (c >= 'A' && c <= 'Z') {
                out.append('_').append((char) (c - 'A' + 'a'));
            } else {
                String hex = Integer.toHexString(c);
                out.append('%').append("0000".substring(hex.length())).append(hex);
            }
        }
        return out.toString();
    }

    /** The name that escape made this file name from, or null for a file that no node owns. */
    static String unescape(String fileName) {
        StringBuffer out = new StringBuffer(fileName.length());
        int i = 0;
        while (i < fileName.length()) {
            char c = fileName.charAt(i);
            if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-') {
                out.append(c);
                i++;
            } else if (c == '_' && i + 1 < fileName.length() && isLower(fileName.charAt(i + 1))) {
                out.append((char) (fileName.charAt(i + 1) - 'a' + 'A'));
                i += 2;
            } else if (c == '%' && i + 5 <= fileName.length()) {
                int value = hexValue(fileName.substring(i + 1, i + 5));
                if (value < 0) return null;
                out.append((char) value);
                i += 5;
            } else {
                return null;
            }
        }
        // Only the one spelling that escape gives belongs to a node: another would name a second directory.
        String name = out.toString();
        return name.length() > 0 && escape(name).equals(fileName) ? name : null;
    }

    private static boolean isLower(char c) { return c >= 'a' && c <= 'z'; }

    private static int hexValue(String digits) {
        int value = 0;
        for (int i = 0; i < digits.length(); i++) {
            int digit = Character.digit(digits.charAt(i), 16);
            if (digit < 0) return -1;
            value = value * 16 + digit;
        }
        return value;
    }
}
