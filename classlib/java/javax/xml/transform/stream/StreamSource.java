package javax.xml.transform.stream;

import java.io.File;
import java.io.InputStream;
import java.io.Reader;
import javax.xml.transform.Source;

/** A source read from a stream of bytes, a stream of characters or a system identifier. */
public class StreamSource implements Source {
    /** The feature that a transformer factory that takes these sources reports. */
    public static final String FEATURE = "http://javax.xml.transform.stream.StreamSource/feature";

    private InputStream inputStream;
    private Reader reader;
    private String publicId;
    private String systemId;

    public StreamSource() {}

    public StreamSource(InputStream inputStream) { this.inputStream = inputStream; }

    public StreamSource(InputStream inputStream, String systemId) {
        this.inputStream = inputStream;
        this.systemId = systemId;
    }

    public StreamSource(Reader reader) { this.reader = reader; }

    public StreamSource(Reader reader, String systemId) {
        this.reader = reader;
        this.systemId = systemId;
    }

    public StreamSource(String systemId) { this.systemId = systemId; }

    public StreamSource(File f) { setSystemId(f); }

    public void setInputStream(InputStream inputStream) { this.inputStream = inputStream; }

    public InputStream getInputStream() { return inputStream; }

    public void setReader(Reader reader) { this.reader = reader; }

    public Reader getReader() { return reader; }

    public void setPublicId(String publicId) { this.publicId = publicId; }

    public String getPublicId() { return publicId; }

    public void setSystemId(String systemId) { this.systemId = systemId; }

    public String getSystemId() { return systemId; }

    /** The file's location as a file: URL, with '/' between its names. */
    public void setSystemId(File f) {
        String path = f.getAbsolutePath();
        if (File.separatorChar != '/') path = path.replace(File.separatorChar, '/');
        systemId = path.startsWith("/") ? "file://" + path : "file:///" + path;
    }
}
