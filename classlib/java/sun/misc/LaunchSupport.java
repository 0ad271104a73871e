package sun.misc;

import java.io.File;
import java.io.FileNotFoundException;
import java.io.IOException;

/** What the launcher program asks of the library through JNI, so that it need not read archives itself. */
final class LaunchSupport {
    private LaunchSupport() {}

    /** The main class that an archive's manifest names, or null. */
    static String mainClassOf(String path) throws IOException {
        Archive archive = new Archive(path);
        try {
            String name = archive.mainAttribute("Main-Class");
            return name == null || name.length() == 0 ? null : name;
        } finally {
            archive.close();
        }
    }

    /** Whether the class can be loaded, whatever becomes of it when it is linked and initialised. */
    static boolean canLoad(String name) {
        try {
            Class.forName(name.replace('/', '.'), false, ClassLoader.getSystemClassLoader());
            return true;
        } catch (ClassNotFoundException missing) {
            return false;
        } catch (LinkageError broken) {
            return false;
        }
    }

    /** What is wrong with the first archive of the class path in which a class cannot be looked for, or null. */
    static String findDamage(String className) {
        String entry = className.replace('.', '/') + ".class";
        String[] elements = Launcher.splitPath(System.getProperty("java.class.path", ""));
        for (int i = 0; i < elements.length; i++) {
            try {
                if (new File(elements[i]).isFile()) Archive.openEntry(elements[i], entry);
            } catch (FileNotFoundException soundButWithoutTheClass) {
                continue;
            } catch (IOException damage) {
                return damage.getMessage();
            }
        }
        return null;
    }
}
