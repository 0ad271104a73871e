package java.net;

import java.io.IOException;
import java.security.cert.Certificate;
import java.util.jar.Attributes;
import java.util.jar.JarEntry;
import java.util.jar.JarFile;
import java.util.jar.Manifest;

/** A connection to a jar, or to an entry of one: "jar:" the jar's own URL, "!/", and the entry's name if any. */
public abstract class JarURLConnection extends URLConnection {
    private final URL jarFileURL;
    /** Null for the jar itself. */
    private final String entryName;
    protected URLConnection jarFileURLConnection;

    protected JarURLConnection(URL url) throws MalformedURLException {
        super(url);
        String spec = url.getFile();
        int separator = spec.indexOf("!/");
        if (separator < 0) throw new MalformedURLException("no !/ found in url spec:" + spec);
        jarFileURL = new URL(spec.substring(0, separator));
        String entry = spec.substring(separator + 2);
        entryName = entry.length() == 0 ? null : URL.decode(entry);
    }

    public URL getJarFileURL() { return jarFileURL; }

    public String getEntryName() { return entryName; }

    public abstract JarFile getJarFile() throws IOException;

    public Manifest getManifest() throws IOException { return getJarFile().getManifest(); }

    /** Null for a connection to the jar itself. */
    public JarEntry getJarEntry() throws IOException {
        return entryName == null ? null : getJarFile().getJarEntry(entryName);
    }

    public Attributes getAttributes() throws IOException {
        JarEntry entry = getJarEntry();
        return entry == null ? null : entry.getAttributes();
    }

    public Attributes getMainAttributes() throws IOException {
        Manifest manifest = getManifest();
        return manifest == null ? null : manifest.getMainAttributes();
    }

    public Certificate[] getCertificates() throws IOException {
        JarEntry entry = getJarEntry();
        return entry == null ? null : entry.getCertificates();
    }
}
