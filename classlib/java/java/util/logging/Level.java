package java.util.logging;

import java.util.ArrayList;
import java.util.List;

/** How much a message matters, as a name and a number: a logger or handler passes messages at its level and above. */
public class Level implements java.io.Serializable {
    private static final long serialVersionUID = -8176160795706313070L;
    private static final List known = new ArrayList();

    public static final Level OFF = new Level("OFF", Integer.MAX_VALUE);
    public static final Level SEVERE = new Level("SEVERE", 1000);
    public static final Level WARNING = new Level("WARNING", 900);
    public static final Level INFO = new Level("INFO", 800);
    public static final Level CONFIG = new Level("CONFIG", 700);
    public static final Level FINE = new Level("FINE", 500);
    public static final Level FINER = new Level("FINER", 400);
    public static final Level FINEST = new Level("FINEST", 300);
    public static final Level ALL = new Level("ALL", Integer.MIN_VALUE);

    private final String name;
    private final int value;
    private final String resourceBundleName;

    protected Level(String name, int value) { this(name, value, null); }

    protected Level(String name, int value, String resourceBundleName) {
        if (name == null) throw new NullPointerException();
        this.name = name;
        this.value = value;
        this.resourceBundleName = resourceBundleName;
        synchronized (known) {
            known.add(this);
        }
    }

    public String getResourceBundleName() { return resourceBundleName; }

    public String getName() { return name; }

    /** The name as the level's bundle gives it, or the name itself. */
    public String getLocalizedName() {
        if (resourceBundleName == null) return name;
        try {
            return java.util.ResourceBundle.getBundle(resourceBundleName).getString(name);
        } catch (RuntimeException e) {
            return name;
        }
    }

    public final String toString() { return name; }

    public final int intValue() { return value; }

    /** A level by its name, its localized name, or its number. */
    public static synchronized Level parse(String name) throws IllegalArgumentException {
        if (name == null) throw new NullPointerException();
        synchronized (known) {
            for (int i = 0; i < known.size(); i++) {
                Level level = (Level) known.get(i);
                if (level.name.equals(name)) return level;
            }
            try {
                int number = Integer.parseInt(name.trim());
                for (int i = 0; i < known.size(); i++) {
                    Level level = (Level) known.get(i);
                    if (level.value == number) return level;
                }
                return new Level(name, number);
            } catch (NumberFormatException e) {
            }
            for (int i = 0; i < known.size(); i++) {
                Level level = (Level) known.get(i);
                if (level.getLocalizedName().equals(name)) return level;
            }
        }
        throw new IllegalArgumentException("Bad level \"" + name + "\"");
    }

    public boolean equals(Object ox) { return ox instanceof Level && ((Level) ox).value == value; }

    public int hashCode() { return value; }

    /** A level read from a stream is the known level of its name and number, where there is one. */
    private Object readResolve() {
        synchronized (known) {
            for (int i = 0; i < known.size(); i++) {
                Level level = (Level) known.get(i);
                if (level.name.equals(name) && level.value == value) return level;
            }
        }
        return this;
    }
}
