package java.util.prefs;

import java.util.EventListener;

/** Told, on the delivery thread, when a preference of a node is added, changed or removed. */
public interface PreferenceChangeListener extends EventListener {
    void preferenceChange(PreferenceChangeEvent evt);
}
