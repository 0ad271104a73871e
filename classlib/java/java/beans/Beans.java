package java.beans;

import java.io.IOException;
import java.io.InputStream;
import java.io.ObjectInputStream;
import java.io.ObjectStreamClass;

/**
 * Makes beans and says where they run. The library has no graphics: no graphical interface is available unless a
 * program says so, and a bean that is an applet is made as any other object, without an applet context.
 */
public class Beans {
    private static boolean designTime;
    private static boolean guiAvailable;

    public Beans() {}

    /**
     * The bean stored as the resource of its name, with slashes for dots and ".ser" after it, if there is one; else
     * a new instance of the class of that name. Either is found by the loader, or the system's if it is null.
     */
    public static Object instantiate(ClassLoader loader, String beanName) throws IOException, ClassNotFoundException {
        final ClassLoader finder = loader != null ? loader : ClassLoader.getSystemClassLoader();
        InputStream stored = finder.getResourceAsStream(beanName.replace('.', '/') + ".ser");
        if (stored != null) {
            ObjectInputStream in = new ObjectInputStream(stored) {
                protected Class resolveClass(ObjectStreamClass description) throws ClassNotFoundException {
                    return Class.forName(description.getName(), false, finder);
                }
            };
            try {
                return in.readObject();
            } finally {
                in.close();
            }
        }
        Class beanClass = Class.forName(beanName, true, finder);
        try {
            return beanClass.newInstance();
        } catch (InstantiationException e) {
            throw new ClassNotFoundException(beanClass + ": " + e, e);
        } catch (IllegalAccessException e) {
            throw new ClassNotFoundException(beanClass + ": " + e, e);
        }
    }

    /** A bean is its own view of every type. */
    public static Object getInstanceOf(Object bean, Class targetType) { return bean; }

    public static boolean isInstanceOf(Object bean, Class targetType) { return targetType.isInstance(bean); }

    public static boolean isDesignTime() { return designTime; }

    public static void setDesignTime(boolean isDesignTime) { designTime = isDesignTime; }

    public static boolean isGuiAvailable() { return guiAvailable; }

    public static void setGuiAvailable(boolean isGuiAvailable) { guiAvailable = isGuiAvailable; }
}
