package java.util.prefs;

import java.io.File;

/**
 * The built-in factory: the user tree under the directory of java.util.prefs.userRoot, by default
 * .heirloom-prefs/user in the user's home, and the system tree under java.util.prefs.systemRoot, by default
 * lib/prefs/system in the runtime's home. What is not flushed when the program ends is flushed then.
 */
final class FilePreferencesFactory implements PreferencesFactory {
    private static Preferences userRoot;
    private static Preferences systemRoot;
    private static boolean hookAdded;

    public Preferences userRoot() {
        synchronized (FilePreferencesFactory.class) {
            if (userRoot == null) {
                userRoot = new FilePreferences(directory("java.util.prefs.userRoot", "user.home", ".heirloom-prefs/user"));
                flushAtExit();
            }
            return userRoot;
        }
    }

    public Preferences systemRoot() {
        synchronized (FilePreferencesFactory.class) {
            if (systemRoot == null) {
                systemRoot = new FilePreferences(directory("java.util.prefs.systemRoot", "java.home", "lib/prefs/system"));
                flushAtExit();
            }
            return systemRoot;
        }
    }

    private static File directory(String property, String home, String below) {
        String chosen = System.getProperty(property);
        if (chosen != null) return new File(chosen);
        return new File(System.getProperty(home, "."), below.replace('/', File.separatorChar));
    }

    private static void flushAtExit() {
        if (hookAdded) return;
        hookAdded = true;
        Runtime.getRuntime().addShutdownHook(new Thread("Preferences flush at exit") {
            public void run() {
                flushQuietly(userRoot);
                flushQuietly(systemRoot);
            }
        });
    }

    // Nobody is left to tell of a failure at exit; a tree that cannot be written keeps what the store last held.
    private static void flushQuietly(Preferences root) {
        if (root == null) return;
        try {
            root.flush();
        } catch (BackingStoreException e) {
            // See above.
        }
    }
}
