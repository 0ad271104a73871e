import java.util.*;

/** Links the classes that the arguments name. Prints each missing class once, and every other failure. */
public class LinkAll extends ClassLoader {
    public static void main(String[] names) throws ClassNotFoundException {
        LinkAll linker = new LinkAll();
        Set missing = new TreeSet();
        int linked = 0;
        for (int i = 0; i < names.length; i++) {
            try {
                linker.resolveClass(Class.forName(names[i], false, getSystemClassLoader()));
                linked++;
            } catch (NoClassDefFoundError error) {
                missing.add(error.getMessage());
            } catch (LinkageError error) {
                System.out.println("failed " + names[i] + ": " + error);
            }
        }
        for (Iterator walk = missing.iterator(); walk.hasNext();) System.out.println("missing " + walk.next());
        System.out.println("linked " + linked);
    }
}
