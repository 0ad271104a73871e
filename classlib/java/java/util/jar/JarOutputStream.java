package java.util.jar;

import java.io.IOException;
import java.io.OutputStream;
import java.util.zip.ZipEntry;
import java.util.zip.ZipOutputStream;

/** Writes a jar to a stream, its manifest, when given, first. */
public class JarOutputStream extends ZipOutputStream {
    public JarOutputStream(OutputStream out, Manifest manifest) throws IOException {
        super(out);
        if (manifest == null) throw new NullPointerException("man");
        putNextEntry(new ZipEntry(JarFile.MANIFEST_NAME));
        manifest.write(this);
        closeEntry();
    }

    public JarOutputStream(OutputStream out) throws IOException { super(out); }
}
