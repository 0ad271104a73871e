package java.util.prefs;

import java.io.NotSerializableException;
import java.util.EventObject;

/** A child node added to or removed from its parent, the source. */
public class NodeChangeEvent extends EventObject {
    private static final long serialVersionUID = 8068949086596572957L;

    private Preferences child;

    public NodeChangeEvent(Preferences parent, Preferences child) {
        super(parent);
        this.child = child;
    }

    public Preferences getParent() { return (Preferences) getSource(); }

    public Preferences getChild() { return child; }

    // The nodes belong to a live tree, which has no meaning in another process.
    private void writeObject(java.io.ObjectOutputStream out) throws NotSerializableException {
        throw new NotSerializableException("Not serializable.");
    }

    private void readObject(java.io.ObjectInputStream in) throws NotSerializableException {
        throw new NotSerializableException("Not serializable.");
    }
}
