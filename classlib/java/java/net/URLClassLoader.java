package java.net;

import java.io.IOException;
import java.security.SecureClassLoader;
import java.util.Collections;
import java.util.Enumeration;
import sun.misc.ClassPath;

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
        String fileName = name.replace('.', '/').concat(".class");
        try {
            for (ClassPath.Element element = path.first(); element != null; element = element.next()) {
                byte[] bytes = element.read(fileName);
                if (bytes != null) return defineClass(name, bytes, 0, bytes.length, element.getCodeSource());
            }
        } catch (IOException unreadable) {
            throw new ClassNotFoundException(name, unreadable);
        }
        throw new ClassNotFoundException(name);
    }

    public URL findResource(String name) { return path.findResource(name); }

    public Enumeration findResources(String name) throws IOException {
        return Collections.enumeration(path.findResources(name));
    }
}
