package java.util.prefs;

import java.io.IOException;
import java.io.OutputStream;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.Iterator;
import java.util.LinkedList;
import java.util.StringTokenizer;
import java.util.TreeSet;

/**
 * The whole of a node's behaviour over a small store interface, the methods whose names end in Spi. This class
 * checks arguments, caches children, keeps the removed state and delivers events; a store only reads and writes.
 *
 * Lock order: a node's lock is taken after its parent's and never before it, so removeNode holds the parent's lock
 * and then each descendant's in turn. Listeners are called on one delivery thread, never while a lock is held.
 */
public abstract class AbstractPreferences extends Preferences {
    private static final AbstractPreferences[] NO_NODES = new AbstractPreferences[0];

    /** Set by childSpi when the node it makes did not exist in the store before; the node() call reports it. */
    protected boolean newNode;

    /** The node's monitor, which guards its state and its cache of children. */
    protected final Object lock = new Object();

    private final String name;
    private final String absolutePath;
    private final AbstractPreferences parent;
    private final AbstractPreferences root;
    private final HashMap kidCache = new HashMap();
    private boolean removed;
    private final ArrayList preferenceListeners = new ArrayList();
    private final ArrayList nodeListeners = new ArrayList();

    protected AbstractPreferences(AbstractPreferences parent, String name) {
        if (parent == null) {
            if (!name.equals("")) throw new IllegalArgumentException("Root name '" + name + "' must be \"\"");
            absolutePath = "/";
            root = this;
        } else {
            if (name.indexOf('/') != -1) throw new IllegalArgumentException("Name '" + name + "' contains '/'");
            if (name.equals("")) throw new IllegalArgumentException("Illegal name: empty string");
            root = parent.root;
            absolutePath = parent == root ? "/" + name : parent.absolutePath() + "/" + name;
        }
        this.name = name;
        this.parent = parent;
    }

    protected abstract void putSpi(String key, String value);

    protected abstract String getSpi(String key);

    protected abstract void removeSpi(String key);

    protected abstract void removeNodeSpi() throws BackingStoreException;

    protected abstract String[] keysSpi() throws BackingStoreException;

    protected abstract String[] childrenNamesSpi() throws BackingStoreException;

    protected abstract AbstractPreferences childSpi(String name);

    protected abstract void syncSpi() throws BackingStoreException;

    protected abstract void flushSpi() throws BackingStoreException;

    private void checkLive() {
        if (removed) throw new IllegalStateException("Node has been removed.");
    }

    public void put(String key, String value) {
        if (key == null || value == null) throw new NullPointerException();
        if (key.length() > MAX_KEY_LENGTH) throw new IllegalArgumentException("Key too long: " + key);
        if (value.length() > MAX_VALUE_LENGTH) throw new IllegalArgumentException("Value too long: " + value);
        synchronized (lock) {
            checkLive();
            putSpi(key, value);
            enqueuePreferenceChange(key, value);
        }
    }

    /** A store that fails to read answers the default, as a missing key does. */
    public String get(String key, String def) {
        if (key == null) throw new NullPointerException("Null key");
        synchronized (lock) {
            checkLive();
            String result = null;
            try {
                result = getSpi(key);
            } catch (Exception e) {
                // The default stands in for a value that cannot be read.
            }
            return result == null ? def : result;
        }
    }

    public void remove(String key) {
        if (key == null) throw new NullPointerException("Specified key cannot be null");
        synchronized (lock) {
            checkLive();
            removeSpi(key);
            enqueuePreferenceChange(key, null);
        }
    }

    public void clear() throws BackingStoreException {
        synchronized (lock) {
            String[] keys = keys();
            for (int i = 0; i < keys.length; i++) remove(keys[i]);
        }
    }

    public void putInt(String key, int value) { put(key, Integer.toString(value)); }

    public int getInt(String key, int def) {
        try {
            String value = get(key, null);
            return value == null ? def : Integer.parseInt(value);
        } catch (NumberFormatException e) {
            return def;
        }
    }

    public void putLong(String key, long value) { put(key, Long.toString(value)); }

    public long getLong(String key, long def) {
        try {
            String value = get(key, null);
            return value == null ? def : Long.parseLong(value);
        } catch (NumberFormatException e) {
            return def;
        }
    }

    public void putBoolean(String key, boolean value) { put(key, String.valueOf(value)); }

    public boolean getBoolean(String key, boolean def) {
        String value = get(key, null);
        if (value == null) return def;
        if (value.equalsIgnoreCase("true")) return true;
        if (value.equalsIgnoreCase("false")) return false;
        return def;
    }

    public void putFloat(String key, float value) { put(key, Float.toString(value)); }

    public float getFloat(String key, float def) {
        try {
            String value = get(key, null);
            return value == null ? def : Float.parseFloat(value);
        } catch (NumberFormatException e) {
            return def;
        }
    }

    public void putDouble(String key, double value) { put(key, Double.toString(value)); }

    public double getDouble(String key, double def) {
        try {
            String value = get(key, null);
            return value == null ? def : Double.parseDouble(value);
        } catch (NumberFormatException e) {
            return def;
        }
    }

    public void putByteArray(String key, byte[] value) {
        if (value == null) throw new NullPointerException();
        put(key, Base64.encode(value));
    }

    public byte[] getByteArray(String key, byte[] def) {
        String value = get(key, null);
        if (value == null) return def;
        try {
            return Base64.decode(value);
        } catch (IllegalArgumentException e) {
            return def;
        }
    }

    public String[] keys() throws BackingStoreException {
        synchronized (lock) {
            checkLive();
            return keysSpi();
        }
    }

    /** The children that the store knows and those made in this process but not flushed yet, sorted. */
    public String[] childrenNames() throws BackingStoreException {
        synchronized (lock) {
            checkLive();
            TreeSet names = new TreeSet(kidCache.keySet());
            String[] stored = childrenNamesSpi();
            for (int i = 0; i < stored.length; i++) names.add(stored[i]);
            return (String[]) names.toArray(new String[names.size()]);
        }
    }

    protected final AbstractPreferences[] cachedChildren() {
        return (AbstractPreferences[]) kidCache.values().toArray(NO_NODES);
    }

    public Preferences parent() {
        synchronized (lock) {
            checkLive();
            return parent;
        }
    }

    public Preferences node(String path) {
        synchronized (lock) {
            checkLive();
            if (path.equals("")) return this;
            if (path.equals("/")) return root;
            if (path.charAt(0) != '/') return node(new StringTokenizer(path, "/", true));
        }
        return root.node(new StringTokenizer(path.substring(1), "/", true));
    }

    private Preferences node(StringTokenizer path) {
        String token = path.nextToken();
        if (token.equals("/")) throw new IllegalArgumentException("Consecutive slashes in path");
        synchronized (lock) {
            AbstractPreferences child = (AbstractPreferences) kidCache.get(token);
            if (child == null) {
                if (token.length() > MAX_NAME_LENGTH) throw new IllegalArgumentException("Node name " + token + " too long");
                child = childSpi(token);
                if (child.newNode) enqueueNodeAdded(child);
                kidCache.put(token, child);
            }
            if (!path.hasMoreTokens()) return child;
            path.nextToken();
            if (!path.hasMoreTokens()) throw new IllegalArgumentException("Path ends with slash");
            return child.node(path);
        }
    }

    public boolean nodeExists(String path) throws BackingStoreException {
        synchronized (lock) {
            if (path.equals("")) return !removed;
            checkLive();
            if (path.equals("/")) return true;
            if (path.charAt(0) != '/') return nodeExists(new StringTokenizer(path, "/", true));
        }
        return root.nodeExists(new StringTokenizer(path.substring(1), "/", true));
    }

    private boolean nodeExists(StringTokenizer path) throws BackingStoreException {
        String token = path.nextToken();
        if (token.equals("/")) throw new IllegalArgumentException("Consecutive slashes in path");
        synchronized (lock) {
            AbstractPreferences child = (AbstractPreferences) kidCache.get(token);
            if (child == null) child = getChild(token);
            if (child == null) return false;
            if (!path.hasMoreTokens()) return true;
            path.nextToken();
            if (!path.hasMoreTokens()) throw new IllegalArgumentException("Path ends with slash");
            return child.nodeExists(path);
        }
    }

    /** The named child if the store has it, else null; a store that can look a child up directly overrides this. */
    protected AbstractPreferences getChild(String nodeName) throws BackingStoreException {
        synchronized (lock) {
            String[] names = childrenNames();
            for (int i = 0; i < names.length; i++) {
                if (names[i].equals(nodeName)) return childSpi(names[i]);
            }
        }
        return null;
    }

    public void removeNode() throws BackingStoreException {
        if (this == root) throw new UnsupportedOperationException("Can't remove the root!");
        synchronized (parent.lock) {
            removeSubtree();
            parent.kidCache.remove(name);
        }
    }

    /** Removes the children first, so that the store is asked to remove only nodes that have none. */
    private void removeSubtree() throws BackingStoreException {
        synchronized (lock) {
            if (removed) throw new IllegalStateException("Node already removed.");
            String[] stored = childrenNamesSpi();
            for (int i = 0; i < stored.length; i++) {
                if (!kidCache.containsKey(stored[i])) kidCache.put(stored[i], childSpi(stored[i]));
            }
            for (Iterator kids = kidCache.values().iterator(); kids.hasNext();) {
                ((AbstractPreferences) kids.next()).removeSubtree();
                kids.remove();
            }
            removeNodeSpi();
            removed = true;
            parent.enqueueNodeRemoved(this);
        }
    }

    public String name() { return name; }

    public String absolutePath() { return absolutePath; }

    public boolean isUserNode() { return root == Preferences.userRoot(); }

    public String toString() { return (isUserNode() ? "User" : "System") + " Preference Node: " + absolutePath(); }

    public void flush() throws BackingStoreException {
        AbstractPreferences[] kids;
        synchronized (lock) {
            flushSpi();
            if (removed) return;
            kids = cachedChildren();
        }
        for (int i = 0; i < kids.length; i++) kids[i].flush();
    }

    public void sync() throws BackingStoreException {
        AbstractPreferences[] kids;
        synchronized (lock) {
            checkLive();
            syncSpi();
            kids = cachedChildren();
        }
        for (int i = 0; i < kids.length; i++) kids[i].sync();
    }

    protected boolean isRemoved() {
        synchronized (lock) {
            return removed;
        }
    }

    public void addPreferenceChangeListener(PreferenceChangeListener pcl) {
        if (pcl == null) throw new NullPointerException("Change listener is null.");
        synchronized (lock) {
            checkLive();
            preferenceListeners.add(pcl);
        }
        EventDispatcher.ensureRunning();
    }

    public void removePreferenceChangeListener(PreferenceChangeListener pcl) {
        synchronized (lock) {
            checkLive();
            if (!preferenceListeners.remove(pcl)) throw new IllegalArgumentException("Listener not registered.");
        }
    }

    public void addNodeChangeListener(NodeChangeListener ncl) {
        if (ncl == null) throw new NullPointerException("Change listener is null.");
        synchronized (lock) {
            checkLive();
            nodeListeners.add(ncl);
        }
        EventDispatcher.ensureRunning();
    }

    public void removeNodeChangeListener(NodeChangeListener ncl) {
        synchronized (lock) {
            checkLive();
            if (!nodeListeners.remove(ncl)) throw new IllegalArgumentException("Listener not registered.");
        }
    }

    public void exportNode(OutputStream os) throws IOException, BackingStoreException {
        PreferencesXml.export(os, this, false);
    }

    public void exportSubtree(OutputStream os) throws IOException, BackingStoreException {
        PreferencesXml.export(os, this, true);
    }

    private void enqueuePreferenceChange(String key, String newValue) {
        if (!preferenceListeners.isEmpty()) EventDispatcher.post(new PreferenceChangeEvent(this, key, newValue));
    }

    private void enqueueNodeAdded(Preferences child) {
        if (!nodeListeners.isEmpty()) EventDispatcher.post(new NodeAddedEvent(this, child));
    }

    private void enqueueNodeRemoved(Preferences child) {
        if (!nodeListeners.isEmpty()) EventDispatcher.post(new NodeRemovedEvent(this, child));
    }

    private static final class NodeAddedEvent extends NodeChangeEvent {
        NodeAddedEvent(Preferences parent, Preferences child) { super(parent, child); }
    }

    private static final class NodeRemovedEvent extends NodeChangeEvent {
        NodeRemovedEvent(Preferences parent, Preferences child) { super(parent, child); }
    }

    /** Snapshot of the listeners, so that one may remove itself while it is being told. */
    private Object[] listenersOf(ArrayList listeners) {
        synchronized (lock) {
            return listeners.toArray();
        }
    }

    private void deliver(java.util.EventObject event) {
        if (event instanceof PreferenceChangeEvent) {
            Object[] listeners = listenersOf(preferenceListeners);
            for (int i = 0; i < listeners.length; i++) ((PreferenceChangeListener) listeners[i]).preferenceChange((PreferenceChangeEvent) event);
            return;
        }
        Object[] listeners = listenersOf(nodeListeners);
        for (int i = 0; i < listeners.length; i++) {
            NodeChangeListener listener = (NodeChangeListener) listeners[i];
            if (event instanceof NodeAddedEvent) listener.childAdded((NodeChangeEvent) event);
            else listener.childRemoved((NodeChangeEvent) event);
        }
    }

    /** The one daemon thread that tells listeners of events, in the order in which they happened. */
    private static final class EventDispatcher extends Thread {
        private static final LinkedList queue = new LinkedList();
        private static EventDispatcher thread;

        private EventDispatcher() {
            super("Preferences event dispatcher");
            setDaemon(true);
        }

        static synchronized void ensureRunning() {
            if (thread != null) return;
            thread = new EventDispatcher();
            thread.start();
        }

        static void post(java.util.EventObject event) {
            synchronized (queue) {
                queue.add(event);
                queue.notify();
            }
        }

        public void run() {
            while (true) {
                java.util.EventObject event;
                synchronized (queue) {
                    try {
                        while (queue.isEmpty()) queue.wait();
                    } catch (InterruptedException e) {
                        return;
                    }
                    event = (java.util.EventObject) queue.removeFirst();
                }
                try {
                    ((AbstractPreferences) event.getSource()).deliver(event);
                } catch (RuntimeException e) {
                    // One listener's failure must not silence the others' later events.
                }
            }
        }
    }
}
