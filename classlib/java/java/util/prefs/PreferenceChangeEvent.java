package java.util.prefs;

import java.io.NotSerializableException;
import java.util.EventObject;

/** A preference put or removed: the node, the key, and the new value, null after a removal. */
public class PreferenceChangeEvent extends EventObject {
    private static final long serialVersionUID = 793724513368024975L;

    private String key;
    private String newValue;

    public PreferenceChangeEvent(Preferences node, String key, String newValue) {
        super(node);
        this.key = key;
        this.newValue = newValue;
    }

    public Preferences getNode() { return (Preferences) getSource(); }

    public String getKey() { return key; }

    public String getNewValue() { return newValue; }

    // The source is a live node of a tree, which has no meaning in another process.
    private void writeObject(java.io.ObjectOutputStream out) throws NotSerializableException {
        throw new NotSerializableException("Not serializable.");
    }

    private void readObject(java.io.ObjectInputStream in) throws NotSerializableException {
        throw new NotSerializableException("Not serializable.");
    }
}
