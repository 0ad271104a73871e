package java.util;

import java.security.BasicPermission;
import java.security.Permission;
import java.security.PermissionCollection;

/** Leave to read or write system properties: a dotted name, which may be "*" or end in ".*", and the actions. */
public final class PropertyPermission extends BasicPermission {
    private static final long serialVersionUID = 885438825399942851L;
    private static final int READ = 1, WRITE = 2;

    /** The actions in their usual form, "read", "write" or "read,write"; the one field that is stored. */
    private String actions;
    private transient int mask;

    public PropertyPermission(String name, String actions) {
        super(name, actions);
        mask = maskOf(actions);
        this.actions = actionsOf(mask);
    }

    private static int maskOf(String actions) {
        int mask = 0;
        if (actions != null) {
            StringTokenizer words = new StringTokenizer(actions, ",", true);
            boolean wanted = true;
            while (words.hasMoreTokens()) {
                String word = words.nextToken().trim().toLowerCase();
                if (word.equals(",") && !wanted) {
                    wanted = true;
                    continue;
                }
                if (word.equals("read") && wanted) {
                    mask |= READ;
                } else if (word.equals("write") && wanted) {
                    mask |= WRITE;
                } else if (word.length() > 0 || !wanted) {
                    throw new IllegalArgumentException("invalid permission: " + actions);
                }
                wanted = word.length() == 0;
            }
        }
        if (mask == 0) throw new IllegalArgumentException("invalid actions mask");
        return mask;
    }

    private static String actionsOf(int mask) {
        return mask == READ ? "read" : mask == WRITE ? "write" : "read,write";
    }

    public String getActions() { return actions; }

    public boolean implies(Permission other) {
        if (!(other instanceof PropertyPermission)) return false;
        int wanted = ((PropertyPermission) other).mask;
        return (mask & wanted) == wanted && super.implies(other);
    }

    public boolean equals(Object other) {
        return other instanceof PropertyPermission && ((PropertyPermission) other).mask == mask
            && ((PropertyPermission) other).getName().equals(getName());
    }

    public int hashCode() { return getName().hashCode(); }

    /** A collection that joins the actions granted to one name, so that "read" and "write" imply "read,write". */
    public PermissionCollection newPermissionCollection() { return new Granted(); }

    private void readObject(java.io.ObjectInputStream in) throws java.io.IOException, ClassNotFoundException {
        in.defaultReadObject();
        mask = maskOf(actions);
    }

    private static final class Granted extends PermissionCollection {
        private final Map byName = new HashMap();

        public synchronized void add(Permission permission) {
            if (!(permission instanceof PropertyPermission)) {
                throw new IllegalArgumentException("invalid permission: " + permission);
            }
            if (isReadOnly()) throw new SecurityException("attempt to add a Permission to a readonly PermissionCollection");
            PropertyPermission added = (PropertyPermission) permission;
            PropertyPermission known = (PropertyPermission) byName.get(added.getName());
            if (known != null && (known.mask | added.mask) != known.mask) {
                added = new PropertyPermission(added.getName(), actionsOf(known.mask | added.mask));
            }
            if (known == null || added != permission) byName.put(added.getName(), added);
        }

        /** Gathers the actions of the name itself and of every wildcard above it: "a.b", "a.*", "*". */
        public synchronized boolean implies(Permission permission) {
            if (!(permission instanceof PropertyPermission)) return false;
            int wanted = ((PropertyPermission) permission).mask, granted = 0;
            String name = permission.getName();
            for (int dot = name.length();;) {
                PropertyPermission known = (PropertyPermission) byName.get(name);
                if (known != null) granted |= known.mask;
                if ((granted & wanted) == wanted) return true;
                if (dot < 0 || name.equals("*")) return false;
                dot = name.lastIndexOf('.', name.endsWith(".*") ? name.length() - 3 : name.length() - 1);
                name = dot < 0 ? "*" : name.substring(0, dot + 1) + "*";
            }
        }

        public synchronized Enumeration elements() { return Collections.enumeration(new ArrayList(byName.values())); }
    }
}
