package java.security;

/** A permission that is only a dotted name, which may be "*" or end in ".*". */
public abstract class BasicPermission extends Permission {
    public BasicPermission(String name) {
        super(name);
        if (name.length() == 0) throw new IllegalArgumentException("name can't be empty");
    }

    public BasicPermission(String name, String actions) { this(name); }

    public String getActions() { return ""; }

    public boolean implies(Permission other) {
        if (other == null || other.getClass() != getClass()) return false;
        String name = getName();
        if (!name.equals("*") && !name.endsWith(".*")) return name.equals(other.getName());
        int stem = name.length() - 1;
        return other.getName().length() > stem && other.getName().regionMatches(0, name, 0, stem);
    }

    public boolean equals(Object other) {
        return other != null && other.getClass() == getClass() && ((Permission) other).getName().equals(getName());
    }

    public int hashCode() { return getName().hashCode(); }
}
