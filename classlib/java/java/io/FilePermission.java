package java.io;

import java.security.Permission;

/** Access to a file, to the files of a directory ("dir/*"), to everything beneath one ("dir/-"), or to every file
 * ("<<ALL FILES>>"), for some of the actions read, write, execute and delete. */
public final class FilePermission extends Permission implements Serializable {
    private static final long serialVersionUID = 7930732926638008763L;

    private static final String ALL_FILES = "<<ALL FILES>>";
    private static final String[] ACTIONS = {"read", "write", "execute", "delete"};

    private final String actions;
    private transient int mask;
    /** The canonical path that the name stands for, without its "*" or "-". */
    private transient String path;
    private transient boolean directory;
    private transient boolean recursive;
    private transient boolean everything;

    public FilePermission(String path, String actions) {
        super(path);
        mask = maskOf(actions);
        this.actions = actionsOf(mask);
        resolve();
    }

    private static int maskOf(String actions) {
        if (actions == null || actions.trim().length() == 0) throw new IllegalArgumentException("invalid actions mask");
        int mask = 0;
        int start = 0;
        while (start <= actions.length()) {
            int end = actions.indexOf(',', start);
            if (end < 0) end = actions.length();
            String action = actions.substring(start, end).trim().toLowerCase();
            int bit = -1;
            for (int i = 0; i < ACTIONS.length; i++) {
                if (ACTIONS[i].equals(action)) bit = i;
            }
            if (bit < 0) throw new IllegalArgumentException("invalid permission: " + actions);
            mask |= 1 << bit;
            start = end + 1;
        }
        return mask;
    }

    private static String actionsOf(int mask) {
        StringBuffer text = new StringBuffer();
        for (int i = 0; i < ACTIONS.length; i++) {
            if ((mask & 1 << i) == 0) continue;
            if (text.length() > 0) text.append(',');
            text.append(ACTIONS[i]);
        }
        return text.toString();
    }

    private void resolve() {
        String name = getName();
        if (name.equals(ALL_FILES)) {
            everything = true;
            path = "";
            return;
        }
        String separator = File.separator;
        if (name.equals("*") || name.equals("-") || name.endsWith(separator + "*") || name.endsWith(separator + "-")) {
            directory = true;
            recursive = name.endsWith("-");
            name = name.substring(0, name.length() - 1);
            if (name.length() == 0) name = ".";
        }
        path = canonical(name);
        if (directory && !path.endsWith(separator)) path = path + separator;
    }

    private static String canonical(String name) {
        File file = new File(name);
        try {
            return file.getCanonicalPath();
        } catch (IOException e) {
            return file.getAbsolutePath();
        }
    }

    private void readObject(ObjectInputStream in) throws IOException, ClassNotFoundException {
        in.defaultReadObject();
        mask = maskOf(actions);
        resolve();
    }

    public String getActions() { return actions; }

    public boolean implies(Permission other) {
        if (!(other instanceof FilePermission)) return false;
        FilePermission that = (FilePermission) other;
        return (mask & that.mask) == that.mask && covers(that);
    }

    private boolean covers(FilePermission that) {
        if (everything) return true;
        if (that.everything) return false;
        if (!directory) return !that.directory && path.equals(that.path);
        if (that.directory) {
            if (recursive) return that.path.startsWith(path);
            return !that.recursive && that.path.equals(path);
        }
        if (!that.path.startsWith(path) || that.path.length() == path.length()) return false;
        return recursive || that.path.indexOf(File.separatorChar, path.length()) < 0;
    }

    public boolean equals(Object other) {
        if (!(other instanceof FilePermission)) return false;
        FilePermission that = (FilePermission) other;
        return mask == that.mask && path.equals(that.path) && directory == that.directory
            && recursive == that.recursive && everything == that.everything;
    }

    public int hashCode() { return path.hashCode() ^ mask; }
}
