import java.io.*;
import java.util.*;
import java.util.jar.*;
import java.util.zip.*;

/** Checksums, compressed streams, zip archives and jars: what they write, what they read back, what they refuse. */
public class Archives {
    static void show(Object value) { System.out.println(value); }

    static void show(boolean value) { System.out.println(value); }

    static byte[] ascii(String text) throws IOException { return text.getBytes("ISO-8859-1"); }

    static byte[] bytes(int[] values) {
        byte[] bytes = new byte[values.length];
        for (int i = 0; i < values.length; i++) bytes[i] = (byte) values[i];
        return bytes;
    }

    static byte[] readAll(InputStream in) throws IOException {
        ByteArrayOutputStream out = new ByteArrayOutputStream();
        byte[] chunk = new byte[7];
        for (int count; (count = in.read(chunk)) != -1;) out.write(chunk, 0, count);
        return out.toByteArray();
    }

    static String text(InputStream in) throws IOException { return new String(readAll(in), "ISO-8859-1"); }

    static long crcOf(String text) throws IOException {
        CRC32 crc = new CRC32();
        crc.update(ascii(text));
        return crc.getValue();
    }

    public static void main(String[] args) throws Exception {
        checksums();
        streams();
        gzip();
        byte[] archive = writeArchive();
        readArchive(archive);
        damagedArchives(archive);
        refusedArchives();
        manifests();
        jars();
    }

    static void checksums() throws IOException {
        CRC32 crc = new CRC32();
        Adler32 adler = new Adler32();
        crc.update(ascii("123456789"));
        adler.update(ascii("123456789"));
        show(Long.toHexString(crc.getValue()) + " " + Long.toHexString(adler.getValue())); // expect: cbf43926 91e01de
        CheckedInputStream checked = new CheckedInputStream(new ByteArrayInputStream(ascii("xx1234")), new CRC32());
        checked.skip(2);
        checked.getChecksum().reset();
        checked.read();
        readAll(checked);
        crc.reset();
        crc.update('1');
        crc.update(ascii("234"), 0, 3);
        CheckedOutputStream written = new CheckedOutputStream(new ByteArrayOutputStream(), new Adler32());
        written.write(ascii("12345678"));
        written.write('9');
        show(checked.getChecksum().getValue() == crc.getValue() ? "checked" : "wrong"); // expect: checked
        show(Long.toHexString(written.getChecksum().getValue())); // expect: 91e01de
        try {
            crc.update(new byte[4], 3, 2);
        } catch (ArrayIndexOutOfBoundsException e) {
            show("range refused"); // expect: range refused
        }
    }

    static void streams() throws Exception {
        // A zlib stream made by hand: a header, one stored block of "hello", and the Adler-32 of that.
        byte[] zlib = bytes(new int[] {0x78, 0x01, 0x01, 5, 0, 0xFA, 0xFF, 'h', 'e', 'l', 'l', 'o', 0x06, 0x2C, 0x02,
                                       0x15, '!', '!'});
        Inflater inflater = new Inflater();
        inflater.setInput(zlib);
        byte[] out = new byte[10];
        int count = inflater.inflate(out);
        show(new String(out, 0, count, "ISO-8859-1") + " " + inflater.finished() + " " + inflater.getRemaining() + " "
             + inflater.getTotalIn() + " " + inflater.getTotalOut() + " " + Integer.toHexString(inflater.getAdler()));
        // expect: hello true 2 16 5 62c0215
        inflater.reset();
        inflater.setInput(ascii("hello"));
        try {
            inflater.inflate(out);
        } catch (DataFormatException e) {
            show(e.getMessage()); // expect: incorrect header check
        }
        inflater.end();
        try {
            inflater.inflate(out);
        } catch (NullPointerException e) {
            show("ended"); // expect: ended
        }

        String long_ = "";
        for (int i = 0; i < 200; i++) long_ += "line " + (i % 10) + "\n";
        Deflater deflater = new Deflater(Deflater.BEST_COMPRESSION);
        ByteArrayOutputStream packed = new ByteArrayOutputStream();
        DeflaterOutputStream deflating = new DeflaterOutputStream(packed, deflater, 16);
        deflating.write(ascii(long_));
        deflating.close();
        byte[] compressed = packed.toByteArray();
        show(Integer.toHexString(compressed[0] & 0xFF) + " " + (compressed.length < 100) + " "
             + text(new InflaterInputStream(new ByteArrayInputStream(compressed))).equals(long_));
        // expect: 78 true true

        Deflater stored = new Deflater(Deflater.NO_COMPRESSION, true);
        stored.setInput(ascii("hello"));
        stored.finish();
        byte[] raw = new byte[64];
        count = stored.deflate(raw);
        show(count + " " + stored.finished() + " " + raw[0] + " " + new String(raw, 5, 5, "ISO-8859-1"));
        // expect: 10 true 1 hello

        // A preset dictionary, which the inflater asks for; and a level changed between two inputs.
        byte[] dictionary = ascii("line 0\nline 1\n");
        Deflater withDictionary = new Deflater();
        withDictionary.setDictionary(dictionary);
        withDictionary.setInput(ascii(long_));
        withDictionary.finish();
        byte[] packedWith = new byte[400];
        int packedLength = withDictionary.deflate(packedWith);
        Inflater asking = new Inflater();
        asking.setInput(packedWith, 0, packedLength);
        byte[] unpacked = new byte[long_.length() + 10];
        int before = asking.inflate(unpacked);
        boolean asked = asking.needsDictionary();
        asking.setDictionary(dictionary);
        int after = asking.inflate(unpacked);
        show(before + " " + asked + " " + Integer.toHexString(withDictionary.getAdler()).equals(
                 Integer.toHexString(asking.getAdler())) + " " + new String(unpacked, 0, after, "ISO-8859-1").equals(long_)
             + " " + asking.finished()); // expect: 0 true true true true
        // A new level applies to what is given after the next call; what was given before keeps the old one.
        Deflater changing = new Deflater(Deflater.NO_COMPRESSION);
        byte[] levels = new byte[4000];
        changing.setInput(ascii(long_));
        int total = changing.deflate(levels);
        changing.setLevel(Deflater.BEST_COMPRESSION);
        changing.setStrategy(Deflater.FILTERED);
        total += changing.deflate(levels, total, levels.length - total);
        changing.setInput(ascii(long_));
        changing.finish();
        while (!changing.finished()) total += changing.deflate(levels, total, levels.length - total);
        InputStream unpacking = new InflaterInputStream(new ByteArrayInputStream(levels, 0, total));
        show((total > long_.length()) + " " + (total < long_.length() + 100) + " "
             + text(unpacking).equals(long_ + long_)); // expect: true true true

        InputStream cut = new InflaterInputStream(new ByteArrayInputStream(compressed, 0, compressed.length / 2));
        try {
            readAll(cut);
        } catch (EOFException e) {
            show(e.getMessage()); // expect: Unexpected end of ZLIB input stream
        }
        compressed[compressed.length / 2] ^= 0x55;
        try {
            readAll(new InflaterInputStream(new ByteArrayInputStream(compressed)));
            show("damage unnoticed");
        } catch (IOException e) {
            show("damage noticed"); // expect: damage noticed
        }
        try {
            new Deflater(10);
        } catch (IllegalArgumentException e) {
            show(e.getMessage()); // expect: invalid compression level
        }
    }

    static void gzip() throws IOException {
        // A gzip stream made by hand: a stored block of "hello", its CRC-32 and its length.
        int[] made = {0x1F, 0x8B, 8, 0, 0, 0, 0, 0, 0, 0xFF, 0x01, 5, 0, 0xFA, 0xFF, 'h', 'e', 'l', 'l', 'o',
                      0x86, 0xA6, 0x10, 0x36, 5, 0, 0, 0};
        show(text(new GZIPInputStream(new ByteArrayInputStream(bytes(made))))); // expect: hello
        made[20] = 0x87;
        try {
            text(new GZIPInputStream(new ByteArrayInputStream(bytes(made))));
        } catch (IOException e) {
            show(e.getMessage()); // expect: Corrupt GZIP trailer
        }
        try {
            new GZIPInputStream(new ByteArrayInputStream(ascii("PK\3\4")));
        } catch (IOException e) {
            show(e.getMessage()); // expect: Not in GZIP format
        }

        ByteArrayOutputStream packed = new ByteArrayOutputStream();
        GZIPOutputStream out = new GZIPOutputStream(packed);
        out.write(ascii("hello, hello, hello"));
        out.close();
        byte[] written = packed.toByteArray();
        int end = written.length;
        show(Integer.toHexString(written[0] & 0xFF) + Integer.toHexString(written[1] & 0xFF) + " " + written[end - 4]
             + " " + text(new GZIPInputStream(new ByteArrayInputStream(written))));
        // expect: 1f8b 19 hello, hello, hello
    }

    /** An archive of a deflated file, a directory and a stored file, in that order. */
    static byte[] writeArchive() throws IOException {
        ByteArrayOutputStream bytes = new ByteArrayOutputStream();
        ZipOutputStream zip = new ZipOutputStream(bytes);
        zip.setComment("the archive");
        ZipEntry deflated = new ZipEntry("docs/r\u00e9sum\u00e9.txt");
        deflated.setComment("a note");
        deflated.setTime(new Date(104, 1, 29, 13, 45, 31).getTime());
        zip.putNextEntry(deflated);
        for (int i = 0; i < 50; i++) zip.write(ascii("compressible "));
        zip.putNextEntry(new ZipEntry("docs/"));
        ZipEntry stored = new ZipEntry("hello.txt");
        stored.setMethod(ZipEntry.STORED);
        stored.setSize(5);
        stored.setCrc(0x3610a686L);
        zip.putNextEntry(stored);
        zip.write(ascii("hello"));
        zip.close();
        return bytes.toByteArray();
    }

    static void readArchive(byte[] archive) throws IOException {
        File file = new File("archive.zip");
        FileOutputStream out = new FileOutputStream(file);
        out.write(archive);
        out.close();
        ZipFile zip = new ZipFile(file);
        show(zip.size() + " " + zip.getName()); // expect: 3 archive.zip
        for (Enumeration all = zip.entries(); all.hasMoreElements();) {
            ZipEntry entry = (ZipEntry) all.nextElement();
            show(entry + " " + entry.getMethod() + " " + entry.getSize() + " " + entry.isDirectory() + " "
                 + entry.getComment());
        }
        // expect: docs/résumé.txt 8 650 false a note
        // expect: docs/ 8 0 true null
        // expect: hello.txt 0 5 false null
        ZipEntry deflated = zip.getEntry("docs/r\u00e9sum\u00e9.txt");
        show(deflated.getCompressedSize() < 100 ? "compressed" : "not compressed"); // expect: compressed
        show(new Date(deflated.getTime()).equals(new Date(104, 1, 29, 13, 45, 30))); // expect: true
        show(zip.getEntry("docs").getName() + " " + zip.getEntry("none")); // expect: docs/ null
        show(text(zip.getInputStream(zip.getEntry("hello.txt")))); // expect: hello
        show(text(zip.getInputStream(deflated)).substring(0, 25)); // expect: compressible compressible
        show(zip.getInputStream(new ZipEntry("none"))); // expect: null
        zip.close();
        try {
            zip.entries();
        } catch (IllegalStateException e) {
            show(e.getMessage()); // expect: zip file closed
        }

        ZipInputStream in = new ZipInputStream(new ByteArrayInputStream(archive));
        for (ZipEntry entry; (entry = in.getNextEntry()) != null;) {
            String data = text(in);
            show(entry + " " + data.length() + " " + entry.getSize() + " " + Long.toHexString(entry.getCrc()));
        }
        // expect: docs/résumé.txt 650 650 b00cb9b0
        // expect: docs/ 0 0 0
        // expect: hello.txt 5 5 3610a686
        in.close();
    }

    /** Where in the archive the data of the stored entry "hello.txt" begins. */
    static int storedData(byte[] archive) {
        for (int i = 0;; i++) {
            if (archive[i] == 'h' && archive[i + 1] == 'e' && archive[i + 9] == 'h') return i + 9;
        }
    }

    static void damagedArchives(byte[] archive) throws IOException {
        byte[] damaged = (byte[]) archive.clone();
        damaged[storedData(damaged)] = 'j';
        FileOutputStream out = new FileOutputStream("damaged.zip");
        out.write(damaged);
        out.close();
        ZipFile zip = new ZipFile("damaged.zip");
        try {
            zip.getInputStream(zip.getEntry("hello.txt"));
        } catch (ZipException e) {
            show(e.getMessage()); // expect: hello.txt: wrong checksum
        }
        zip.close();
        ZipInputStream in = new ZipInputStream(new ByteArrayInputStream(damaged));
        in.getNextEntry();
        in.getNextEntry();
        in.getNextEntry();
        try {
            text(in);
        } catch (ZipException e) {
            show(e.getMessage().equals("invalid entry CRC (expected 0x3610a686 but got 0x"
                                       + Long.toHexString(crcOf("jello")) + ")")); // expect: true
        }

        // A name that is not UTF-8 is read as well as it can be, and its entry can still be read.
        byte[] misnamed = (byte[]) archive.clone();
        for (int i = 0; i + 9 <= misnamed.length; i++) {
            if (new String(misnamed, i, 9, "ISO-8859-1").equals("hello.txt")) misnamed[i] = (byte) 0xFF;
        }
        out = new FileOutputStream("misnamed.zip");
        out.write(misnamed);
        out.close();
        zip = new ZipFile("misnamed.zip");
        ZipEntry entry = zip.getEntry("\ufffdello.txt");
        show(entry.getName().length() + " " + text(zip.getInputStream(entry))); // expect: 9 hello
        zip.close();

        out = new FileOutputStream("cut.zip");
        out.write(archive, 0, archive.length - 30);
        out.close();
        out = new FileOutputStream("text.zip");
        out.write(ascii("not an archive\n"));
        out.close();
        String[] names = {"cut.zip", "text.zip", "missing.zip"};
        for (int i = 0; i < names.length; i++) {
            try {
                new ZipFile(names[i]);
            } catch (ZipException e) {
                show(e.getMessage());
            }
        }
        // expect: error in opening zip file
        // expect: error in opening zip file
        // expect: No such file or directory
    }

    static void refusedArchives() throws IOException {
        ZipOutputStream zip = new ZipOutputStream(new ByteArrayOutputStream());
        String[] refusals = new String[6];
        try {
            zip.write(1);
        } catch (ZipException e) {
            refusals[0] = e.getMessage();
        }
        try {
            zip.finish();
        } catch (ZipException e) {
            refusals[1] = e.getMessage();
        }
        ZipEntry stored = new ZipEntry("stored");
        stored.setMethod(ZipEntry.STORED);
        try {
            zip.putNextEntry(stored);
        } catch (ZipException e) {
            refusals[2] = e.getMessage();
        }
        zip.putNextEntry(new ZipEntry("a"));
        try {
            zip.putNextEntry(new ZipEntry("a"));
        } catch (ZipException e) {
            refusals[3] = e.getMessage();
        }
        stored.setSize(2);
        stored.setCrc(0);
        zip.putNextEntry(stored);
        zip.write(ascii("hi"));
        try {
            zip.closeEntry();
        } catch (ZipException e) {
            refusals[4] = e.getMessage();
        }
        try {
            new ZipEntry("x").setSize(-2);
        } catch (IllegalArgumentException e) {
            refusals[5] = e.getMessage();
        }
        for (int i = 0; i < refusals.length; i++) show(refusals[i]);
        // expect: no current ZIP entry
        // expect: ZIP file must have at least one entry
        // expect: STORED entry missing size, compressed size, or crc-32
        // expect: duplicate entry: a
        // expect: invalid entry crc-32 (expected 0x0 but got 0xd8932aac)
        // expect: invalid entry size
    }

    static void manifests() throws IOException {
        Manifest manifest = new Manifest();
        Attributes main = manifest.getMainAttributes();
        main.put(Attributes.Name.MAIN_CLASS, "app.Main");
        main.putValue("manifest-version", "1.0");
        String path = "";
        for (int i = 0; i < 8; i++) path += "lib/library-" + i + ".jar ";
        main.put(Attributes.Name.CLASS_PATH, path.trim());
        Attributes section = new Attributes();
        section.putValue("Sealed", "true");
        manifest.getEntries().put("app/", section);
        ByteArrayOutputStream out = new ByteArrayOutputStream();
        manifest.write(out);
        String written = out.toString("ISO-8859-1");
        show(written.replace('\r', '|').replace('\n', '/'));
        // expect: Manifest-Version: 1.0|/Main-Class: app.Main|/Class-Path: lib/library-0.jar lib/library-1.jar lib/library-2.jar lib/|/ library-3.jar lib/library-4.jar lib/library-5.jar lib/library-6.jar l|/ ib/library-7.jar|/|/Name: app/|/Sealed: true|/|/
        Manifest read = new Manifest(new ByteArrayInputStream(out.toByteArray()));
        show(read.equals(manifest) + " " + read.getMainAttributes().getValue("CLASS-PATH").equals(path.trim()) + " "
             + read.getAttributes("app/").getValue(Attributes.Name.SEALED)); // expect: true true true

        read = new Manifest(new ByteArrayInputStream(ascii("A: 1\nB: x\n y\n\n\nName: n\n\nC: lost")));
        show(read.getMainAttributes().getValue("b") + " " + read.getEntries().keySet() + " "
             + read.getAttributes("n").size() + " " + read.getMainAttributes().getValue("C")); // expect: xy [n] 0 null
        String[] bad = {"Nameless\n", "A:1\n", " continued\n", "A b: 1\n", "A: 1\n\nB: 2\n"};
        for (int i = 0; i < bad.length; i++) {
            try {
                new Manifest(new ByteArrayInputStream(ascii(bad[i])));
                show("accepted");
            } catch (IOException e) {
                show(e.getMessage());
            }
        }
        // expect: invalid header field
        // expect: invalid header field
        // expect: misplaced continuation line
        // expect: invalid header field name: A b
        // expect: invalid manifest format
        try {
            new Attributes.Name("no spaces");
        } catch (IllegalArgumentException e) {
            show(e.getMessage()); // expect: no spaces
        }
    }

    static void jars() throws IOException {
        Manifest manifest = new Manifest();
        manifest.getMainAttributes().put(Attributes.Name.MANIFEST_VERSION, "1.0");
        Attributes section = new Attributes();
        section.putValue("Color", "blue");
        manifest.getEntries().put("a.txt", section);
        JarOutputStream jar = new JarOutputStream(new FileOutputStream("made.jar"), manifest);
        jar.putNextEntry(new JarEntry("a.txt"));
        jar.write(ascii("alpha"));
        jar.putNextEntry(new JarEntry("b.txt"));
        jar.close();

        JarFile file = new JarFile("made.jar");
        JarEntry entry = file.getJarEntry("a.txt");
        show(file.getManifest().getMainAttributes().getValue("Manifest-Version") + " " + file.size() + " "
             + entry.getAttributes().getValue("color") + " " + file.getJarEntry("b.txt").getAttributes() + " "
             + text(file.getInputStream(entry))); // expect: 1.0 3 blue null alpha
        Enumeration all = file.entries();
        show(all.nextElement() + " " + (all.nextElement() instanceof JarEntry)); // expect: META-INF/MANIFEST.MF true
        file.close();

        // As the jar tool writes them: a directory entry first, then the manifest, in any case.
        ByteArrayOutputStream tooled = new ByteArrayOutputStream();
        ZipOutputStream zip = new ZipOutputStream(tooled);
        zip.putNextEntry(new ZipEntry("META-INF/"));
        zip.putNextEntry(new ZipEntry("meta-inf/manifest.mf"));
        zip.write(ascii("Manifest-Version: 1.0\r\nCreated-By: hand\r\n\r\n"));
        zip.putNextEntry(new ZipEntry("x"));
        zip.close();
        JarInputStream tool = new JarInputStream(new ByteArrayInputStream(tooled.toByteArray()));
        show(tool.getManifest().getMainAttributes().getValue("created-by") + " " + tool.getNextEntry() + " "
             + tool.getNextEntry()); // expect: hand x null

        JarInputStream in = new JarInputStream(new FileInputStream("made.jar"));
        show(in.getManifest().equals(manifest)); // expect: true
        for (JarEntry next; (next = in.getNextJarEntry()) != null;) {
            Attributes attributes = next.getAttributes();
            show(next + " " + text(in) + " " + (attributes == null ? null : attributes.getValue("Color")));
        }
        // expect: a.txt alpha blue
        // expect: b.txt  null
        in.close();
    }
}
