package java.net;

import java.io.IOException;
import java.security.SecureClassLoader;
import java.util.Collections;
import java.util.Enumeration;
import sun.misc.ClassPath;
import sun.misc.Superclasses;

/** Loads from local directories, whose URLs end with a slash, and from archives. */
public class URLClassLoader extends SecureClassLoader {
    private final ClassPath path;

    public URLClassLoader(URL[] urls) { path = new ClassPath(urls); }

    public URLClassLoader(URL[] urls, ClassLoader parent) {
        super(parent);
        path = new ClassPath(urls);
    }

    public static URLClassLoader newInstance(URL[] urls) { return new URLClassLoader(urls); }

    public static URLClassLoader newInstance(URL[] urls, ClassLoader parent) {
        return new URLClassLoader(urls, parent);
    }

    protected void addURL(URL url) { path.add(url); }

    public URL[] getURLs() { return path.getURLs(); }

    protected Class findClass(String name) throws ClassNotFoundException {
        if (name.indexOf('/') >= 0) throw new ClassNotFoundException(name);
        try {
            ClassFile found = read(name);
            if (found == null) throw new ClassNotFoundException(name);
            Superclasses.loadAhead(found.bytes, ownClasses);
            return defineClass(name, found.bytes, 0, found.bytes.length, found.element.getCodeSource());
        } catch (IOException unreadable) {
            throw new ClassNotFoundException(name, unreadable);
        }
    }

    private static final class ClassFile {
        final ClassPath.Element element;
        final byte[] bytes;

        ClassFile(ClassPath.Element element, byte[] bytes) {
            this.element = element;
            this.bytes = bytes;
        }
    }

    /** Null if no element of the path holds the class. */
    private ClassFile read(String name) throws IOException {
        String fileName = name.replace('.', '/').concat(".class");
        for (ClassPath.Element element = path.first(); element != null; element = element.next()) {
            byte[] bytes = element.read(fileName);
            if (bytes != null) return new ClassFile(element, bytes);
        }
        return null;
    }

    /** The classes that this loader would define itself, for loading a deep hierarchy from the top down. */
    private final Superclasses.Source ownClasses = new Superclasses.Source() {
        public byte[] unloaded(String name) {
            if (findLoadedClass(name) != null) return null;
            try {
                ClassFile found = read(name);
                return found == null ? null : found.bytes;
            } catch (IOException unreadable) {
                return null;  // the class's own definition meets this again
            }
        }

        public void load(String name) throws ClassNotFoundException { loadClass(name); }
    };

    public URL findResource(String name) { return path.findResource(name); }

    public Enumeration findResources(String name) throws IOException {
        return Collections.enumeration(path.findResources(name));
    }
}
