package java.util.prefs;

/** Makes the two roots; the class named by the property java.util.prefs.PreferencesFactory replaces the built-in one. */
public interface PreferencesFactory {
    Preferences systemRoot();

    Preferences userRoot();
}
