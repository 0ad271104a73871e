package sun.misc;

import java.util.ArrayList;
import java.util.HashSet;
import java.util.List;
import java.util.Set;

/**
 * Loads the superclasses of a class that is about to be defined, from the farthest down, when many of them are not yet
 * loaded. Defining a class loads its superclass, whose definition loads its own, and so on: each level of a deep
 * hierarchy would take stack. Loaded in this order, each definition finds its superclass loaded.
 */
public final class Superclasses {
    /** Up to this many superclasses are left to be loaded within the definitions below them. */
    private static final int SHALLOW = 16;

    /** What a loader holds and has not yet loaded. */
    public interface Source {
        /** The class file of a class that the loader would define itself and has not yet loaded, or null. */
        byte[] unloaded(String name);

        void load(String name) throws ClassNotFoundException;
    }

    private Superclasses() {}

    public static void loadAhead(byte[] classFile, Source source) {
        List chain = new ArrayList();
        Set seen = new HashSet();
        for (String name = superclassOf(classFile); name != null && seen.add(name);) {
            byte[] bytes = source.unloaded(name);
            if (bytes == null) break;
            chain.add(name);
            name = superclassOf(bytes);
        }
        if (chain.size() <= SHALLOW) return;
        // A failure here is met again, and reported, when the class itself is defined.
        try {
            for (int i = chain.size() - 1; i >= 0; i--) source.load((String) chain.get(i));
        } catch (ClassNotFoundException left) {
        } catch (LinkageError left) {
        }
    }

    /** The superclass that a class file names, with dots; null for none, or for a file that does not parse. */
    static String superclassOf(byte[] bytes) {
        try {
            if (u4(bytes, 0) != 0xCAFEBABE) return null;
            int count = u2(bytes, 8);
            int[] entries = new int[count];
            int at = 10;
            for (int i = 1; i < count; i++) {
                entries[i] = at;
                int tag = bytes[at];
                if (tag == 1) {
                    at += 3 + u2(bytes, at + 1);
                } else if (tag == 7 || tag == 8) {
                    at += 3;
                } else if (tag == 3 || tag == 4 || tag >= 9 && tag <= 12) {
                    at += 5;
                } else if (tag == 5 || tag == 6) {
                    at += 9;
                    i++;
                } else {
                    return null;
                }
            }
            int superclass = u2(bytes, at + 4);
            if (superclass == 0 || superclass >= count || bytes[entries[superclass]] != 7) return null;
            int name = entries[u2(bytes, entries[superclass] + 1)];
            if (bytes[name] != 1) return null;
            return ascii(bytes, name + 3, u2(bytes, name + 1));
        } catch (ArrayIndexOutOfBoundsException malformed) {
            return null;
        }
    }

    /** Null unless every byte is ASCII, which covers nearly every class name. */
    private static String ascii(byte[] bytes, int start, int length) {
        char[] chars = new char[length];
        for (int i = 0; i < length; i++) {
            byte next = bytes[start + i];
            if (next <= 0) return null;
            chars[i] = next == '/' ? '.' : (char) next;
        }
        return new String(chars);
    }

    private static int u2(byte[] bytes, int at) { return (bytes[at] & 0xFF) << 8 | bytes[at + 1] & 0xFF; }

    private static int u4(byte[] bytes, int at) { return u2(bytes, at) << 16 | u2(bytes, at + 2); }
}
