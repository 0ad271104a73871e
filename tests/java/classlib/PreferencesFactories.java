// options: -Djava.util.prefs.PreferencesFactory=PreferencesFactories$Memory
import java.util.*;
import java.util.prefs.*;

/** The factory named by the system property makes the roots, and a store of its own needs only the protected methods. */
public class PreferencesFactories {
    public static class Memory implements PreferencesFactory {
        static final Preferences USER = new MemoryNode(null, "");
        static final Preferences SYSTEM = new MemoryNode(null, "");

        public Preferences userRoot() { return USER; }

        public Preferences systemRoot() { return SYSTEM; }
    }

    static class MemoryNode extends AbstractPreferences {
        final Map entries = new TreeMap();
        final List calls = new ArrayList();

        MemoryNode(AbstractPreferences parent, String name) {
            super(parent, name);
            newNode = true;
        }

        protected void putSpi(String key, String value) { entries.put(key, value); }

        protected String getSpi(String key) { return (String) entries.get(key); }

        protected void removeSpi(String key) { entries.remove(key); }

        protected void removeNodeSpi() { calls.add("removeNodeSpi"); }

        protected String[] keysSpi() { return (String[]) entries.keySet().toArray(new String[0]); }

        protected String[] childrenNamesSpi() { return new String[0]; }

        protected AbstractPreferences childSpi(String name) { return new MemoryNode(this, name); }

        protected void syncSpi() { calls.add("syncSpi"); }

        protected void flushSpi() { calls.add("flushSpi " + absolutePath()); }
    }

    public static void main(String[] args) throws Exception {
        Preferences root = Preferences.userRoot();
        System.out.println(root.getClass().getName() + " " + (Preferences.systemRoot() != root) + " " + root.isUserNode() + " " + Preferences.systemRoot().isUserNode());
        // expect: PreferencesFactories$MemoryNode true true false
        MemoryNode child = (MemoryNode) root.node("x/y");
        child.putBoolean("on", true);
        System.out.println(child.entries + " " + child.getBoolean("on", false) + " " + Arrays.asList(root.childrenNames()));
        // expect: {on=true} true [x]
        root.flush();
        child.sync();
        System.out.println(child.calls);
        // expect: [flushSpi /x/y, syncSpi]
        root.node("x").removeNode();
        System.out.println(child.calls + " " + root.nodeExists("x"));
        // expect: [flushSpi /x/y, syncSpi, removeNodeSpi] false
    }
}
