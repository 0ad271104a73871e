// options: -Xcheck:jni
import java.io.*;
import java.net.URL;
import java.util.*;

/** Files, and the streams whose state is easy to get wrong. */
public class Streams {
    static void show(Object value) { System.out.println(value); }

    public static void main(String[] args) throws IOException {
        File directory = File.createTempFile("streams", null);
        directory.delete();
        directory.deleteOnExit();
        files(directory);
        lines();
        marks();
        properties();
        tokens();
        locations();
    }

    static void files(File directory) throws IOException {
        File file = new File(directory + "//sub/", "data");
        file.getParentFile().deleteOnExit();
        show(file.getParentFile().mkdirs() + " " + file.createNewFile() + " " + file.createNewFile() + " "
             + new File(directory, "no/../sub/./data").getCanonicalFile().equals(file.getCanonicalFile()) + " "
             + new File(file + "\0tail").exists()); // expect: true true false true false

        DataOutputStream out = new DataOutputStream(new BufferedOutputStream(new FileOutputStream(file), 5));
        out.writeLong(-2);
        out.writeUTF("a\0\u20ac");
        out.close();
        RandomAccessFile random = new RandomAccessFile(file, "rw");
        random.seek(7);
        random.write(1);
        random.seek(0);
        show(random.readLong() + " " + random.readUTF().equals("a\0\u20ac") + " " + random.length() + " "
             + random.read());
        // expect: -255 true 16 -1
        random.close();
        try {
            random.read();
        } catch (IOException e) {
            show(e.getMessage()); // expect: Stream closed
        }
        try {
            new RandomAccessFile(file, "w");
        } catch (IllegalArgumentException e) {
            show(e.getMessage()); // expect: Illegal mode "w" must be one of "r", "rw", "rws", or "rwd"
        }
        try {
            new FileInputStream(directory);
        } catch (FileNotFoundException e) {
            show("" + e.getMessage().endsWith(" (Is a directory)")); // expect: true
        }
        show(Arrays.asList(file.getParentFile().list()) + " " + directory.delete() + " " + file.delete());
        // expect: [data] false true

        PrintStream full = new PrintStream(new FileOutputStream("/dev/full"));
        full.print("lost");
        show("" + full.checkError()); // expect: true
    }

    // With the smallest buffers, every line end straddles two fills.
    static void lines() throws IOException {
        for (int size = 1; size <= 2; size++) {
            LineNumberReader in = new LineNumberReader(new StringReader("one\r\n\r\rtwo\n\nend"), size);
            List lines = new ArrayList();
            for (String line; (line = in.readLine()) != null;) lines.add(line);
            show(lines + " " + in.getLineNumber());
        }
        // expect: [one, , , two, , end] 6
        // expect: [one, , , two, , end] 6
    }

    static void marks() throws IOException {
        InputStream bytes = new BufferedInputStream(new ByteArrayInputStream("0123456789".getBytes()), 2);
        Reader chars = new BufferedReader(new StringReader("0123456789"), 2);
        bytes.read();
        chars.read();
        bytes.mark(7);
        chars.mark(7);
        show(bytes.read(new byte[7]) + " " + chars.skip(7)); // expect: 7 7
        bytes.reset();
        chars.reset();
        show((char) bytes.read() + " " + (char) chars.read() + " " + bytes.available()); // expect: 1 1 8
    }

    static void properties() throws IOException {
        Properties read = new Properties();
        read.load(new ByteArrayInputStream(
            "# not\\\n a\\ b : c\\\n   d\\\\\n!no\nempty\nu\t\\u20ac\\t=\r\nlast=\\".getBytes()));
        show(new TreeMap(read).toString().replace('\t', '_')); // expect: {a b=cd\, empty=, last=, u=€_=}
        ByteArrayOutputStream stored = new ByteArrayOutputStream();
        read.store(stored, "header\nx=y");
        Properties again = new Properties();
        again.load(new ByteArrayInputStream(stored.toByteArray()));
        show("" + again.equals(read)); // expect: true
    }

    static void tokens() throws IOException {
        StreamTokenizer in = new StreamTokenizer(new StringReader("x1 -2.5 'a\\101'/*\r\n*/ - /rest\n+"));
        in.slashStarComments(true);
        while (in.nextToken() != StreamTokenizer.TT_EOF) System.out.print(in + ";");
        show("");
        // expect: Token[x1], line 1;Token[n=-2.5], line 1;Token[aA], line 1;Token['-'], line 2;Token['+'], line 3;
    }

    static void locations() throws IOException {
        URL base = new URL("http://me:word@host/a/b/c?q#r");
        show(base.getHost() + " " + base.getPort() + " " + new URL(base, "x/./../../y?z/../"));
        // expect: host -1 http://me:word@host/a/y?z/../
        show(new URL(new URL("jar:file:/d/a.jar!/p/q"), "../../../r")); // expect: jar:file:/d/a.jar!/../../r
    }
}
