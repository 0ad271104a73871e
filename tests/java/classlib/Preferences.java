import java.io.*;
import java.util.*;
import java.util.prefs.*;

/**
 * Trees of preferences kept in files: typed values and their conversions, paths and their refusals, flushing and
 * syncing with a file changed by another program, removal, listeners, and export and import in the XML form.
 */
public class Preferences {
    static File home;

    public static void main(String[] args) throws Exception {
        home = File.createTempFile("prefs", "");
        home.delete();
        home.mkdir();
        System.setProperty("java.util.prefs.userRoot", new File(home, "user").getPath());
        File blocker = new File(home, "plain-file");
        new FileOutputStream(blocker).close();
        System.setProperty("java.util.prefs.systemRoot", new File(blocker, "system").getPath());
        try {
            values();
            paths();
            storage();
            removal();
            listeners();
            exportAndImport();
            malformedImports();
            systemTree();
        } finally {
            user().flush();
            delete(home);
        }
    }

    static java.util.prefs.Preferences user() { return java.util.prefs.Preferences.userRoot(); }

    static void values() {
        java.util.prefs.Preferences node = user().node("a/b");
        System.out.println(node + " " + node.name() + " " + node.parent().absolutePath() + " " + node.isUserNode());
        // expect: User Preference Node: /a/b b /a true
        node.putInt("int", 42);
        node.putLong("long", -7L);
        node.putBoolean("bool", true);
        node.putDouble("double", 2.5);
        node.putByteArray("bytes", new byte[] {0, 1, 2, -1});
        System.out.println(node.get("int", "") + " " + node.get("long", "") + " " + node.get("bool", "") + " " + node.get("double", "") + " " + node.get("bytes", ""));
        // expect: 42 -7 true 2.5 AAEC/w==
        System.out.println(node.getInt("int", 0) + " " + node.getLong("long", 0) + " " + node.getDouble("double", 0) + " " + show(node.getByteArray("bytes", null)));
        // expect: 42 -7 2.5 [0, 1, 2, -1]
        String[][] texts = {{"text", "forty"}, {"upper", "TRUE"}, {"yes", "yes"}, {"base64", "AAE"}, {"badchar", "AA*A"}};
        for (int i = 0; i < texts.length; i++) node.put(texts[i][0], texts[i][1]);
        System.out.println(node.getInt("text", -1) + " " + node.getFloat("text", 1.5f) + " " + node.getBoolean("upper", false) + " " + node.getBoolean("yes", false)
                + " " + node.getByteArray("base64", null) + " " + node.getByteArray("badchar", null) + " " + node.get("missing", "default"));
        // expect: -1 1.5 true false null null default
        node.remove("text");
        System.out.println(node.get("text", "gone"));
        // expect: gone
    }

    static void paths() throws Exception {
        java.util.prefs.Preferences root = user();
        System.out.println(root + " [" + root.name() + "] " + root.parent());
        // expect: User Preference Node: / [] null
        System.out.println(root.node("a").node("b") == root.node("/a/b") && root.node("/a/b").node("") == root.node("a/b") && root.node("a").node("/") == root);
        // expect: true
        System.out.println(java.util.prefs.Preferences.userNodeForPackage(String.class) + ", " + java.util.prefs.Preferences.userNodeForPackage(Preferences.class));
        // expect: User Preference Node: /java/lang, User Preference Node: /<unnamed>
        String long81 = "123456789012345678901234567890123456789012345678901234567890123456789012345678901";
        StringBuffer value = new StringBuffer();
        for (int i = 0; i <= java.util.prefs.Preferences.MAX_VALUE_LENGTH; i++) value.append('v');
        Object[][] refused = {
            {"node a/", "a/"}, {"node /a/", "/a/"}, {"node a//b", "a//b"}, {"node //a", "//a"}, {"node of 81", long81},
            {"key of 81", null}, {"value of 8193", null}, {"array class", null},
        };
        for (int i = 0; i < refused.length; i++) {
            try {
                String what = (String) refused[i][0];
                if (what.startsWith("node")) root.node((String) refused[i][1]);
                else if (what.startsWith("key")) root.put(long81, "x");
                else if (what.startsWith("value")) root.put("x", value.toString());
                else java.util.prefs.Preferences.userNodeForPackage(String[].class);
                System.out.println(what + ": accepted");
            } catch (IllegalArgumentException e) {
                String message = e.getMessage();
                System.out.println(refused[i][0] + ": " + (message.length() > 50 ? message.substring(0, 15) : message));
            }
        }
        // expect: node a/: Path ends with slash
        // expect: node /a/: Path ends with slash
        // expect: node a//b: Consecutive slashes in path
        // expect: node //a: Consecutive slashes in path
        // expect: node of 81: Node name 12345
        // expect: key of 81: Key too long: 1
        // expect: value of 8193: Value too long:
        // expect: array class: Arrays have no associated preferences node.
        System.out.println(root.nodeExists("a/b") + " " + root.nodeExists("/a/nothing") + " " + root.node("a").nodeExists("b"));
        // expect: true false true
    }

    /** What flush writes, and what sync reads back once another program has changed the file. */
    static void storage() throws Exception {
        java.util.prefs.Preferences node = user().node("a/b");
        user().node("Mixed.Case_1").put("k", "v");
        user().flush();
        File userDir = new File(home, "user");
        File entries = new File(userDir, "a" + File.separator + "b" + File.separator + "prefs.properties");
        Properties onDisk = load(entries);
        System.out.println(onDisk.getProperty("int") + " " + onDisk.getProperty("bytes") + " " + new File(userDir, "_mixed%002e_case%005f1").isDirectory());
        // expect: 42 AAEC/w== true

        onDisk.setProperty("external", "from elsewhere");
        onDisk.remove("long");
        store(onDisk, entries);
        node.put("local", "mine");
        new File(userDir, "made-outside").mkdir();
        new File(userDir, "not.a.node").mkdir();
        System.out.println(node.get("external", "unseen") + " " + node.get("long", "gone"));
        // expect: unseen -7
        node.sync();
        System.out.println(node.get("external", "unseen") + " " + node.get("long", "gone") + " " + node.get("local", "lost") + " " + load(entries).getProperty("local"));
        // expect: from elsewhere gone mine mine
        String[] keys = node.keys();
        Arrays.sort(keys);
        System.out.println(Arrays.asList(keys));
        // expect: [badchar, base64, bool, bytes, double, external, int, local, upper, yes]
        System.out.println(Arrays.asList(user().childrenNames()) + " " + user().nodeExists("made-outside"));
        // expect: [<unnamed>, Mixed.Case_1, a, java, made-outside] true
    }

    static void removal() throws Exception {
        java.util.prefs.Preferences doomed = user().node("a/doomed");
        doomed.node("grandchild").put("k", "v");
        doomed.flush();
        File dir = new File(home, "user" + File.separator + "a" + File.separator + "doomed");
        System.out.println(dir.isDirectory());
        // expect: true
        doomed.removeNode();
        System.out.println(dir.exists() + " " + doomed.nodeExists("") + " " + user().nodeExists("a/doomed") + " " + doomed.absolutePath());
        // expect: false false false /a/doomed
        try {
            doomed.get("k", null);
        } catch (IllegalStateException e) {
            System.out.println(e.getMessage());
            // expect: Node has been removed.
        }
        try {
            user().removeNode();
        } catch (UnsupportedOperationException e) {
            System.out.println(e.getMessage());
            // expect: Can't remove the root!
        }
        System.out.println(user().node("a/doomed") != doomed && !user().node("a/doomed").nodeExists("grandchild"));
        // expect: true
    }

    static void listeners() throws Exception {
        final List heard = new ArrayList();
        final Thread main = Thread.currentThread();
        java.util.prefs.Preferences node = user().node("a/b");
        PreferenceChangeListener values = new PreferenceChangeListener() {
            public void preferenceChange(PreferenceChangeEvent e) {
                hear(heard, e.getNode().name() + "." + e.getKey() + "=" + e.getNewValue() + (Thread.currentThread() == main ? " on main" : ""));
            }
        };
        node.addPreferenceChangeListener(values);
        user().addNodeChangeListener(new NodeChangeListener() {
            public void childAdded(NodeChangeEvent e) { hear(heard, "added " + e.getChild().absolutePath() + " to " + e.getParent()); }

            public void childRemoved(NodeChangeEvent e) { hear(heard, "removed " + e.getChild().name()); }
        });
        node.put("watched", "v");
        node.remove("watched");
        user().node("fresh").removeNode();
        synchronized (heard) {
            long until = System.currentTimeMillis() + 10000;
            while (heard.size() < 4 && System.currentTimeMillis() < until) heard.wait(100);
            for (int i = 0; i < heard.size(); i++) System.out.println(heard.get(i));
        }
        // expect: b.watched=v
        // expect: b.watched=null
        // expect: added /fresh to User Preference Node: /
        // expect: removed fresh
        node.removePreferenceChangeListener(values);
        try {
            node.removePreferenceChangeListener(values);
        } catch (IllegalArgumentException e) {
            System.out.println(e.getMessage());
            // expect: Listener not registered.
        }
    }

    static void hear(List heard, String what) {
        synchronized (heard) {
            heard.add(what);
            heard.notifyAll();
        }
    }

    static void exportAndImport() throws Exception {
        java.util.prefs.Preferences top = user().node("export");
        String greeting = "a & <b> \"c\"\n\u00e9";
        top.put("greeting", greeting);
        top.node("child").putInt("n", 1);
        ByteArrayOutputStream subtree = new ByteArrayOutputStream();
        top.exportSubtree(subtree);
        BufferedReader lines = new BufferedReader(new InputStreamReader(new ByteArrayInputStream(subtree.toByteArray()), "UTF-8"));
        for (String line; (line = lines.readLine()) != null;) System.out.println("|" + line);
        // expect: |<?xml version="1.0" encoding="UTF-8"?>
        // expect: |<preferences EXTERNAL_XML_VERSION="1.0">
        // expect: |  <root type="user">
        // expect: |    <map/>
        // expect: |    <node name="export">
        // expect: |      <map>
        // expect: |        <entry key="greeting" value="a &amp; &lt;b&gt; &quot;c&quot;&#10;é"/>
        // expect: |      </map>
        // expect: |      <node name="child">
        // expect: |        <map>
        // expect: |          <entry key="n" value="1"/>
        // expect: |        </map>
        // expect: |      </node>
        // expect: |    </node>
        // expect: |  </root>
        // expect: |</preferences>
        ByteArrayOutputStream single = new ByteArrayOutputStream();
        top.node("child").exportNode(single);
        System.out.println(new String(single.toByteArray(), "UTF-8").indexOf("<node name=\"export\">\n      <map/>\n      <node name=\"child\">") > 0);
        // expect: true

        top.removeNode();
        java.util.prefs.Preferences.importPreferences(new ByteArrayInputStream(subtree.toByteArray()));
        top = user().node("export");
        System.out.println(top.get("greeting", "").equals(greeting) + " " + top.node("child").getInt("n", 0));
        // expect: true 1

        String withDoctype = "<?xml version='1.0' encoding='ISO-8859-1'?>\n<!-- exported -->\n<!DOCTYPE preferences SYSTEM 'preferences.dtd' [ <!ELEMENT x (y)> ]>\n"
                + "<preferences EXTERNAL_XML_VERSION='1.0'><root type='user'><map/><node name='imported'><map><entry key='k' value='caf\u00e9 &#x41;&#66;&apos;'/></map></node></root></preferences>\n";
        java.util.prefs.Preferences.importPreferences(new ByteArrayInputStream(withDoctype.getBytes("ISO-8859-1")));
        System.out.println(user().node("imported").get("k", null).equals("caf\u00e9 AB'"));
        // expect: true
    }

    static void malformedImports() throws Exception {
        String head = "<preferences EXTERNAL_XML_VERSION=\"1.0\"><root type=\"user\"><map><entry key=\"planted\" value=\"1\"/></map>";
        String[][] documents = {
            {"unclosed", head + "</root>"},
            {"mismatched", head + "</node></preferences>"},
            {"escaping name", head + "<node name=\"../x\"><map/></node></root></preferences>"},
            {"empty name", head + "<node name=\"\"><map/></node></root></preferences>"},
            {"no map", head + "<node name=\"x\"/></root></preferences>"},
            {"bad type", "<preferences><root type=\"other\"><map/></root></preferences>"},
            {"later version", "<preferences EXTERNAL_XML_VERSION=\"2.0\"><root type=\"user\"><map/></root></preferences>"},
            {"unknown entity", head + "<node name=\"&nope;\"><map/></node></root></preferences>"},
            {"text", head + "words</root></preferences>"},
            {"other element", "<settings/>"},
            {"trailing", head + "</root></preferences><more/>"},
            {"empty", ""},
        };
        for (int i = 0; i < documents.length; i++) {
            try {
                java.util.prefs.Preferences.importPreferences(new ByteArrayInputStream(documents[i][1].getBytes("UTF-8")));
                System.out.println(documents[i][0] + ": accepted");
            } catch (InvalidPreferencesFormatException e) {
                System.out.print(documents[i][0] + ", ");
            }
        }
        System.out.println(user().get("planted", "nothing planted"));
        // expect: unclosed, mismatched, escaping name, empty name, no map, bad type, later version, unknown entity, text, other element, trailing, empty, nothing planted
    }

    static void systemTree() throws Exception {
        java.util.prefs.Preferences system = java.util.prefs.Preferences.systemRoot().node("app");
        system.put("k", "v");
        System.out.println(system + " " + system.isUserNode());
        // expect: System Preference Node: /app false
        try {
            system.flush();
            System.out.println("flushed");
        } catch (BackingStoreException e) {
            System.out.println("not writable: " + (e.getMessage().indexOf("not writable") > 0));
            // expect: not writable: true
        }
        system.removeNode();
    }

    static String show(byte[] bytes) {
        StringBuffer out = new StringBuffer("[");
        for (int i = 0; i < bytes.length; i++) out.append(i == 0 ? "" : ", ").append(bytes[i]);
        return out.append(']').toString();
    }

    static Properties load(File file) throws IOException {
        Properties properties = new Properties();
        InputStream in = new FileInputStream(file);
        try {
            properties.load(in);
        } finally {
            in.close();
        }
        return properties;
    }

    static void store(Properties properties, File file) throws IOException {
        OutputStream out = new FileOutputStream(file);
        try {
            properties.store(out, null);
        } finally {
            out.close();
        }
    }

    static void delete(File file) {
        File[] children = file.listFiles();
        for (int i = 0; children != null && i < children.length; i++) delete(children[i]);
        file.delete();
    }
}
