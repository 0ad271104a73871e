package java.util.jar;

import java.io.IOException;
import java.security.cert.Certificate;
import java.util.zip.ZipEntry;

/** An entry of a jar, with its section of the manifest. Signatures are not checked, so none is known. */
public class JarEntry extends ZipEntry {
    /** Those that a stream read; an entry of a jar file reads its file's manifest when asked. */
    Attributes attributes;
    JarFile file;

    public JarEntry(String name) { super(name); }

    public JarEntry(ZipEntry entry) { super(entry); }

    public JarEntry(JarEntry entry) {
        super(entry);
        attributes = entry.attributes;
        file = entry.file;
    }

    public Attributes getAttributes() throws IOException {
        if (file == null) return attributes;
        Manifest manifest = file.getManifest();
        return manifest == null ? null : manifest.getAttributes(getName());
    }

    public Certificate[] getCertificates() { return null; }
}
