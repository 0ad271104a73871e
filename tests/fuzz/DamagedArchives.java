import java.io.*;
import java.util.Enumeration;
import java.util.Random;
import java.util.jar.*;
import java.util.zip.*;

/**
 * Damages a jar, a gzip stream and a manifest at random and reads each back through every reader of the class library.
 * A reader may refuse damaged input only with an IOException; anything else is a fault. Arguments: a seed and the
 * number of mutants.
 */
public class DamagedArchives {
    static byte[] jar() throws IOException {
        Manifest manifest = new Manifest();
        manifest.getMainAttributes().putValue("Manifest-Version", "1.0");
        manifest.getMainAttributes().putValue("Class-Path", "a.jar b.jar c.jar d.jar e.jar f.jar g.jar h.jar i.jar j.jar");
        Attributes section = new Attributes();
        section.putValue("Sealed", "true");
        manifest.getEntries().put("pkg/", section);
        ByteArrayOutputStream bytes = new ByteArrayOutputStream();
        JarOutputStream out = new JarOutputStream(bytes, manifest);
        out.putNextEntry(new JarEntry("pkg/"));
        JarEntry deflated = new JarEntry("pkg/text.txt");
        deflated.setExtra(new byte[] {1, 2, 3, 4});
        deflated.setComment("comment");
        out.putNextEntry(deflated);
        for (int i = 0; i < 40; i++) out.write(("line " + i + "\n").getBytes());
        JarEntry stored = new JarEntry("pkg/stored.bin");
        byte[] data = "stored data".getBytes();
        CRC32 crc = new CRC32();
        crc.update(data);
        stored.setMethod(ZipEntry.STORED);
        stored.setSize(data.length);
        stored.setCrc(crc.getValue());
        out.putNextEntry(stored);
        out.write(data);
        out.close();
        return bytes.toByteArray();
    }

    static byte[] gzip() throws IOException {
        ByteArrayOutputStream bytes = new ByteArrayOutputStream();
        GZIPOutputStream out = new GZIPOutputStream(bytes);
        for (int i = 0; i < 30; i++) out.write(("gzip line " + i + "\n").getBytes());
        out.close();
        return bytes.toByteArray();
    }

    static byte[] mutate(byte[] original, Random random) {
        byte[] bytes = (byte[]) original.clone();
        if (random.nextInt(8) == 0) {
            byte[] cut = new byte[random.nextInt(bytes.length)];
            System.arraycopy(bytes, 0, cut, 0, cut.length);
            return cut;
        }
        for (int i = 1 + random.nextInt(4); i > 0; i--) {
            int at = random.nextInt(bytes.length);
            bytes[at] = random.nextBoolean() ? (byte) random.nextInt(256) : (byte) (bytes[at] ^ 1 << random.nextInt(8));
        }
        return bytes;
    }

    static void drain(InputStream in) throws IOException {
        byte[] chunk = new byte[100];
        while (in.read(chunk, 0, chunk.length) != -1) {}
    }

    static void readStream(byte[] bytes) throws IOException {
        JarInputStream in = new JarInputStream(new ByteArrayInputStream(bytes));
        if (in.getManifest() != null) in.getManifest().getMainAttributes().getValue("Class-Path");
        for (JarEntry entry; (entry = in.getNextJarEntry()) != null;) {
            entry.getTime();
            entry.getAttributes();
            drain(in);
        }
    }

    static void readFile(byte[] bytes, File file) throws IOException {
        FileOutputStream out = new FileOutputStream(file);
        out.write(bytes);
        out.close();
        JarFile jar = new JarFile(file);
        try {
            jar.getManifest();
            for (Enumeration all = jar.entries(); all.hasMoreElements();) {
                JarEntry entry = (JarEntry) all.nextElement();
                entry.getTime();
                entry.getAttributes();
                drain(jar.getInputStream(entry));
            }
        } finally {
            jar.close();
        }
    }

    interface Reader {
        void read(byte[] bytes) throws IOException;
    }

    public static void main(String[] args) throws Exception {
        Random random = new Random(Long.parseLong(args[0]));
        int count = Integer.parseInt(args[1]);
        final byte[] jar = jar();
        final File file = File.createTempFile("damaged", ".jar");
        file.deleteOnExit();
        ByteArrayOutputStream manifestText = new ByteArrayOutputStream();
        new JarInputStream(new ByteArrayInputStream(jar)).getManifest().write(manifestText);
        byte[][] originals = {jar, jar, gzip(), manifestText.toByteArray()};
        Reader[] readers = {
            new Reader() {
                public void read(byte[] bytes) throws IOException { readStream(bytes); }
            },
            new Reader() {
                public void read(byte[] bytes) throws IOException { readFile(bytes, file); }
            },
            new Reader() {
                public void read(byte[] bytes) throws IOException {
                    drain(new GZIPInputStream(new ByteArrayInputStream(bytes)));
                }
            },
            new Reader() {
                public void read(byte[] bytes) throws IOException { new Manifest(new ByteArrayInputStream(bytes)); }
            }};
        for (int i = 0; i < count; i++) {
            int kind = i % readers.length;
            byte[] mutant = mutate(originals[kind], random);
            try {
                readers[kind].read(mutant);
            } catch (IOException refused) {
                // What damaged input should get.
            } catch (Throwable fault) {
                System.out.println("mutant " + i + " of seed " + args[0] + " threw:");
                fault.printStackTrace(System.out);
                System.exit(1);
            }
        }
        System.out.println(count + " ran");
    }
}
