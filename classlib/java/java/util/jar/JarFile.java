package java.util.jar;

import java.io.File;
import java.io.IOException;
import java.io.InputStream;
import java.util.Enumeration;
import java.util.zip.ZipEntry;
import java.util.zip.ZipFile;

/** A jar opened for reading: a zip file whose manifest is read when it is first asked for. */
public class JarFile extends ZipFile {
    public static final String MANIFEST_NAME = "META-INF/MANIFEST.MF";

    private Manifest manifest;
    private boolean manifestRead;

    public JarFile(String name) throws IOException { this(new File(name), true, OPEN_READ); }

    public JarFile(String name, boolean verify) throws IOException { this(new File(name), verify, OPEN_READ); }

    public JarFile(File file) throws IOException { this(file, true, OPEN_READ); }

    public JarFile(File file, boolean verify) throws IOException { this(file, verify, OPEN_READ); }

    public JarFile(File file, boolean verify, int mode) throws IOException { super(file, mode); }

    /** Null if the jar has none. */
    public synchronized Manifest getManifest() throws IOException {
        if (!manifestRead) {
            ZipEntry entry = manifestEntry();
            if (entry != null) {
                InputStream in = super.getInputStream(entry);
                try {
                    manifest = new Manifest(in);
                } finally {
                    in.close();
                }
            }
            manifestRead = true;
        }
        return manifest;
    }

    /** The manifest's entry, found without regard to case if it is not of the usual name. */
    private ZipEntry manifestEntry() {
        ZipEntry entry = super.getEntry(MANIFEST_NAME);
        for (Enumeration all = super.entries(); entry == null && all.hasMoreElements();) {
            ZipEntry each = (ZipEntry) all.nextElement();
            if (each.getName().equalsIgnoreCase(MANIFEST_NAME)) entry = each;
        }
        return entry;
    }

    public JarEntry getJarEntry(String name) { return (JarEntry) getEntry(name); }

    public ZipEntry getEntry(String name) {
        ZipEntry entry = super.getEntry(name);
        return entry == null ? null : withAttributes(entry);
    }

    public Enumeration entries() {
        final Enumeration all = super.entries();
        return new Enumeration() {
            public boolean hasMoreElements() { return all.hasMoreElements(); }

            public Object nextElement() { return withAttributes((ZipEntry) all.nextElement()); }
        };
    }

    private JarEntry withAttributes(ZipEntry entry) {
        JarEntry jarEntry = new JarEntry(entry);
        jarEntry.file = this;
        return jarEntry;
    }
}
