package java.util.prefs;

import java.util.EventListener;

/** Told, on the delivery thread, when a child of a node is added or removed. */
public interface NodeChangeListener extends EventListener {
    void childAdded(NodeChangeEvent evt);

    void childRemoved(NodeChangeEvent evt);
}
