import java.io.*;
import java.net.*;
import java.util.*;
import java.util.jar.*;

// A plug-in host of the usual kind: it packs a plug-in class into a jar at run time and loads it through a loader of
// its own that looks in the jar first. The copy is a class of its own, with its own statics, that shares the host's
// interface; casts between the copies fail, and a loader that cannot see the interface cannot define the class.
// expect: own copy true, loader ours true, interface shared true
// expect: cba #1 / zyx #1 / d #1
// expect: cast across loaders: ClassCastException
// expect: found in the jar: [PluginsFromAJar$Reverser]
// expect: resource jar, read: hello from the jar | null
// expect: copies of the class: 2, absent: ClassNotFoundException PluginsFromAJar$Absent
// expect: isolated: interface not visible
// expect: isolated class needs its interface: NoClassDefFoundError PluginsFromAJar$Plugin
public class PluginsFromAJar {
    public interface Plugin { String run(String input); }

    public static class Reverser implements Plugin {
        static int initialised;
        static { initialised++; }
        public String run(String input) { return new StringBuffer(input).reverse().toString() + " #" + initialised; }
    }

    static class ChildFirstLoader extends URLClassLoader {
        final List found = new ArrayList();
        ChildFirstLoader(URL[] urls, ClassLoader parent) { super(urls, parent); }
        protected synchronized Class loadClass(String name, boolean resolve) throws ClassNotFoundException {
            Class c = findLoadedClass(name);
            if (c == null && name.startsWith("PluginsFromAJar$Reverser")) {
                try { c = findClass(name); found.add(name); } catch (ClassNotFoundException e) { c = null; }
            }
            if (c == null) c = super.loadClass(name, false);
            if (resolve) resolveClass(c);
            return c;
        }
    }

    static byte[] readAll(InputStream in) throws IOException {
        ByteArrayOutputStream out = new ByteArrayOutputStream();
        byte[] buffer = new byte[333];
        for (int n; (n = in.read(buffer)) != -1;) out.write(buffer, 0, n);
        in.close();
        return out.toByteArray();
    }

    public static void main(String[] args) throws Exception {
        File jar = new File("reverser.jar");
        Manifest manifest = new Manifest();
        manifest.getMainAttributes().put(Attributes.Name.MANIFEST_VERSION, "1.0");
        manifest.getMainAttributes().putValue("Plugin-Class", "PluginsFromAJar$Reverser");
        JarOutputStream out = new JarOutputStream(new FileOutputStream(jar), manifest);
        out.putNextEntry(new JarEntry("PluginsFromAJar$Reverser.class"));
        out.write(readAll(PluginsFromAJar.class.getResourceAsStream("PluginsFromAJar$Reverser.class")));
        out.putNextEntry(new JarEntry("config/greeting.txt"));
        out.write("hello from the jar\n".getBytes("UTF-8"));
        out.close();

        URL url = jar.toURL();
        ChildFirstLoader loader = new ChildFirstLoader(new URL[] {url}, PluginsFromAJar.class.getClassLoader());
        String name = new JarFile(jar).getManifest().getMainAttributes().getValue("Plugin-Class");
        Class copy = Class.forName(name, true, loader);
        Plugin plugin = (Plugin) copy.newInstance();
        System.out.println("own copy " + (copy != Reverser.class) + ", loader ours " + (copy.getClassLoader() == loader)
                + ", interface shared " + (copy.getInterfaces()[0] == Plugin.class));
        System.out.println(plugin.run("abc") + " / " + new Reverser().run("xyz") + " / " + plugin.run("d"));
        try {
            System.out.println("cast across loaders succeeded " + (Reverser) (Object) plugin);
        } catch (ClassCastException e) {
            System.out.println("cast across loaders: ClassCastException");
        }
        System.out.println("found in the jar: " + loader.found);

        URL resource = loader.getResource("config/greeting.txt");
        BufferedReader reader = new BufferedReader(new InputStreamReader(resource.openStream(), "UTF-8"));
        System.out.println("resource " + resource.getProtocol() + ", read: " + reader.readLine() + " | " + reader.readLine());
        reader.close();
        int copies = 0;
        for (Enumeration e = loader.getResources("PluginsFromAJar$Reverser.class"); e.hasMoreElements(); e.nextElement()) copies++;
        try {
            loader.loadClass("PluginsFromAJar$Absent");
        } catch (ClassNotFoundException e) {
            System.out.println("copies of the class: " + copies + ", absent: ClassNotFoundException " + e.getMessage());
        }

        URLClassLoader isolated = new URLClassLoader(new URL[] {url}, null);
        try {
            isolated.loadClass("PluginsFromAJar$Plugin");
        } catch (ClassNotFoundException e) {
            System.out.println("isolated: interface not visible");
        }
        try {
            System.out.println("isolated load succeeded " + isolated.loadClass("PluginsFromAJar$Reverser"));
        } catch (NoClassDefFoundError e) {
            System.out.println("isolated class needs its interface: NoClassDefFoundError " + e.getMessage());
        }
    }
}
