import java.io.*;
import java.net.URL;
import java.util.*;
import java.util.jar.*;

/**
 * Values continued over many lines, and paths of many steps, are read in time that grows with their length: one input
 * of eight times the lines takes about as long as eight of the smaller one, where a parser that copies what it has at
 * each line takes eight times as long. The two measures are of the same length, so a busy machine slows both alike,
 * where a short one could find a quiet moment that a long one never does. Each is timed several times, each time after
 * a collection so that none pays for the garbage of another, and the least counts.
 */
public class LongContinuations {
    static final int ROUNDS = 5;
    static final int ATTEMPTS = 3;
    static final int GROWTH = 8;
    static final int MOST_GROWTH = 3;

    interface Parser {
        /** Makes the input of the given size, untimed. */
        Object input(int lines) throws Exception;

        /** Answers the length of what it read, which the test checks. */
        int parse(Object input) throws Exception;
    }

    public static void main(String[] args) throws Exception {
        // Each measure takes some tens of milliseconds at least, which dwarfs the clock's steps.
        show("jar manifest", new JarManifest(), 50000); // expect: jar manifest: linear
        show("manifest writer", new ManifestWriter(), 4000); // expect: manifest writer: linear
        show("properties", new ContinuedProperty(), 20000); // expect: properties: linear
        show("relative URL", new RelativeUrl(), 40000); // expect: relative URL: linear
    }

    /**
     * The larger size is four times the lines given, the smaller an eighth of that. A size that looks quadratic is
     * measured again, up to three times in all: a quadratic parser, at eight times the other's growth, never passes.
     */
    static void show(String name, Parser parser, int lines) throws Exception {
        int largeLines = 4 * lines, smallLines = largeLines / GROWTH;
        Object small = parser.input(smallLines);
        Object large = parser.input(largeLines);
        String verdict = null;
        for (int attempt = 0; attempt < ATTEMPTS && !"linear".equals(verdict); attempt++) {
            long smallTime = Long.MAX_VALUE;
            long largeTime = Long.MAX_VALUE;
            for (int round = 0; round < ROUNDS; round++) {
                smallTime = Math.min(smallTime, timed(parser, small, smallLines, GROWTH));
                largeTime = Math.min(largeTime, timed(parser, large, largeLines, 1));
            }
            boolean linear = largeTime <= MOST_GROWTH * Math.max(smallTime, 1);
            verdict = linear ? "linear" : GROWTH + " small ones " + smallTime + " ms, a large one " + largeTime + " ms";
        }
        System.out.println(name + ": " + verdict);
    }

    /** The time of parsing the input so many times over. */
    static long timed(Parser parser, Object input, int lines, int times) throws Exception {
        System.gc();
        long start = System.currentTimeMillis();
        for (int time = 0; time < times; time++) {
            int length = parser.parse(input);
            if (length != lines) throw new AssertionError("read " + length + " of " + lines);
        }
        return System.currentTimeMillis() - start;
    }

    /** One letter on each line: the main section's class path, and an entry's name, as a jar holds them. */
    static final class JarManifest implements Parser {
        public Object input(int lines) throws Exception {
            StringBuffer text = new StringBuffer("Manifest-Version: 1.0\r\nClass-Path: ");
            continued(text, lines / 2, 'a');
            text.append("\r\n\r\nName: ");
            continued(text, lines - lines / 2, 'b');
            text.append("\r\nSealed: true\r\n\r\n");
            File file = File.createTempFile("continued", ".jar");
            file.deleteOnExit();
            JarOutputStream jar = new JarOutputStream(new FileOutputStream(file));
            jar.putNextEntry(new JarEntry("META-INF/MANIFEST.MF"));
            jar.write(text.toString().getBytes("ISO-8859-1"));
            jar.close();
            return file;
        }

        public int parse(Object input) throws Exception {
            JarFile jar = new JarFile((File) input);
            try {
                Manifest manifest = jar.getManifest();
                String name = (String) manifest.getEntries().keySet().iterator().next();
                if (!"true".equals(manifest.getAttributes(name).getValue("Sealed"))) throw new AssertionError(name);
                return manifest.getMainAttributes().getValue("Class-Path").length() + name.length();
            } finally {
                jar.close();
            }
        }

        static void continued(StringBuffer text, int lines, char letter) {
            text.append(letter);
            for (int i = 1; i < lines; i++) text.append("\r\n ").append(letter);
        }
    }

    /** A manifest whose value the writer breaks into lines, read back. */
    static final class ManifestWriter implements Parser {
        public Object input(int lines) {
            char[] value = new char[lines * 69];
            Arrays.fill(value, 'x');
            Manifest manifest = new Manifest();
            manifest.getMainAttributes().putValue("Manifest-Version", "1.0");
            manifest.getMainAttributes().putValue("Class-Path", new String(value));
            return manifest;
        }

        public int parse(Object input) throws Exception {
            ByteArrayOutputStream out = new ByteArrayOutputStream();
            ((Manifest) input).write(out);
            Manifest read = new Manifest(new ByteArrayInputStream(out.toByteArray()));
            return read.getMainAttributes().getValue("Class-Path").length() / 69;
        }
    }

    /** Two letters on each line; a line of two backslashes among them is an escaped one, and ends nothing. */
    static final class ContinuedProperty implements Parser {
        public Object input(int lines) throws Exception {
            StringBuffer text = new StringBuffer("# a long one\nkey = \\\n");
            for (int i = 1; i < lines; i++) text.append(i == lines / 2 ? "  \\\\\\\n" : "  ab\\\n");
            text.append("  end\nnext: value\n");
            return text.toString().getBytes("ISO-8859-1");
        }

        public int parse(Object input) throws Exception {
            Properties properties = new Properties();
            properties.load(new ByteArrayInputStream((byte[]) input));
            String value = properties.getProperty("key");
            if (!value.endsWith("abend") || !"value".equals(properties.getProperty("next"))) throw new AssertionError();
            if (value.indexOf("ab\\ab") < 0) throw new AssertionError("the escaped backslash is lost");
            return value.length() / 2;
        }
    }

    /** A path of one step on each line, every tenth of them back up. */
    static final class RelativeUrl implements Parser {
        public Object input(int lines) {
            StringBuffer path = new StringBuffer();
            for (int i = 0; i < lines; i++) path.append(i % 10 == 9 ? "../" : "s/");
            return path.toString();
        }

        public int parse(Object input) throws Exception {
            String file = new URL(new URL("file:/base/"), (String) input + "x.jar").getFile();
            if (!file.startsWith("/base/s/") || !file.endsWith("/x.jar")) throw new AssertionError(file);
            return (file.length() - "/base/x.jar".length()) / 2 * 10 / 8;
        }
    }
}
