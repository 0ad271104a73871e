package java.util.jar;

import java.io.ByteArrayInputStream;
import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.util.zip.ZipEntry;
import java.util.zip.ZipInputStream;

/** Reads a jar from a stream. A manifest among its first entries is read at once, and is not given as an entry. */
public class JarInputStream extends ZipInputStream {
    private Manifest manifest;
    /** The entry after the manifest, read ahead. */
    private JarEntry first;

    public JarInputStream(InputStream in) throws IOException { this(in, true); }

    public JarInputStream(InputStream in, boolean verify) throws IOException {
        super(in);
        JarEntry entry = (JarEntry) super.getNextEntry();
        if (entry != null && entry.getName().equalsIgnoreCase("META-INF/")) entry = (JarEntry) super.getNextEntry();
        if (entry != null && entry.getName().equalsIgnoreCase(JarFile.MANIFEST_NAME)) {
            manifest = new Manifest(new ByteArrayInputStream(readEntry()));
            closeEntry();
            entry = (JarEntry) super.getNextEntry();
        }
        first = entry;
    }

    private byte[] readEntry() throws IOException {
        ByteArrayOutputStream bytes = new ByteArrayOutputStream();
        byte[] chunk = new byte[1024];
        for (int count; (count = read(chunk, 0, chunk.length)) != -1;) bytes.write(chunk, 0, count);
        return bytes.toByteArray();
    }

    public Manifest getManifest() { return manifest; }

    public ZipEntry getNextEntry() throws IOException {
        if (first == null) return super.getNextEntry();
        JarEntry entry = first;
        first = null;
        return entry;
    }

    public JarEntry getNextJarEntry() throws IOException { return (JarEntry) getNextEntry(); }

    protected ZipEntry createZipEntry(String name) {
        JarEntry entry = new JarEntry(name);
        if (manifest != null) entry.attributes = manifest.getAttributes(name);
        return entry;
    }
}
