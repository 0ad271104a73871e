package java.net;

import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.text.DateFormat;
import java.text.SimpleDateFormat;
import java.util.Collections;
import java.util.LinkedHashMap;
import java.util.Locale;
import java.util.Map;
import java.util.TimeZone;

/**
 * A connection to what a URL names. The request's settings may change only until it connects; its answer is a stream
 * and a few header fields, read by name or by position.
 */
public abstract class URLConnection {
    private static boolean defaultAllowUserInteraction;
    private static boolean defaultUseCaches = true;
    private static FileNameMap fileNameMap = new FileNameMap() {
        public String getContentTypeFor(String fileName) { return guessFromSuffix(fileName); }
    };

    /** Suffixes of file names and their content types, in pairs. */
    private static final String[] TYPES = {
        "html", "text/html", "htm", "text/html", "txt", "text/plain", "text", "text/plain", "java", "text/plain",
        "c", "text/plain", "h", "text/plain", "xml", "application/xml", "gif", "image/gif", "jpg", "image/jpeg",
        "jpeg", "image/jpeg", "png", "image/png", "zip", "application/zip", "jar", "application/java-archive",
        "class", "application/java-vm", "pdf", "application/pdf", "ps", "application/postscript",
        "rtf", "application/rtf", "au", "audio/basic", "wav", "audio/x-wav"};

    protected URL url;
    protected boolean doInput = true;
    protected boolean doOutput;
    protected boolean allowUserInteraction = defaultAllowUserInteraction;
    protected boolean useCaches = defaultUseCaches;
    protected long ifModifiedSince;
    protected boolean connected;
    private final Map requestProperties = new LinkedHashMap();

    protected URLConnection(URL url) { this.url = url; }

    public abstract void connect() throws IOException;

    public URL getURL() { return url; }

    /** Null for a field that the answer lacks. */
    public String getHeaderField(String name) { return null; }

    /** The name of the field at a position, or null past the last. */
    public String getHeaderFieldKey(int index) { return null; }

    public String getHeaderField(int index) { return null; }

    public Map getHeaderFields() {
        Map fields = new LinkedHashMap();
        for (int i = 0; getHeaderFieldKey(i) != null; i++) {
            fields.put(getHeaderFieldKey(i), Collections.singletonList(getHeaderField(i)));
        }
        return Collections.unmodifiableMap(fields);
    }

    public int getHeaderFieldInt(String name, int fallback) {
        try {
            return Integer.parseInt(getHeaderField(name));
        } catch (Exception unreadable) {
            return fallback;
        }
    }

    public long getHeaderFieldDate(String name, long fallback) {
        try {
            return dateFormat().parse(getHeaderField(name)).getTime();
        } catch (Exception unreadable) {
            return fallback;
        }
    }

    /** The form of dates in header fields. */
    static DateFormat dateFormat() {
        DateFormat format = new SimpleDateFormat("EEE, dd MMM yyyy HH:mm:ss 'GMT'", Locale.US);
        format.setTimeZone(TimeZone.getTimeZone("GMT"));
        return format;
    }

    public int getContentLength() { return getHeaderFieldInt("content-length", -1); }

    public String getContentType() { return getHeaderField("content-type"); }

    public String getContentEncoding() { return getHeaderField("content-encoding"); }

    public long getExpiration() { return getHeaderFieldDate("expires", 0); }

    public long getDate() { return getHeaderFieldDate("date", 0); }

    public long getLastModified() { return getHeaderFieldDate("last-modified", 0); }

    /** There are no content handlers: the content is the stream. */
    public Object getContent() throws IOException { return getInputStream(); }

    public Object getContent(Class[] classes) throws IOException {
        for (int i = 0; i < classes.length; i++) {
            if (classes[i].isAssignableFrom(InputStream.class)) return getInputStream();
        }
        return null;
    }

    public InputStream getInputStream() throws IOException {
        throw new UnknownServiceException("protocol doesn't support input");
    }

    public OutputStream getOutputStream() throws IOException {
        throw new UnknownServiceException("protocol doesn't support output");
    }

    public String toString() { return getClass().getName() + ":" + url; }

    private void checkUnconnected() {
        if (connected) throw new IllegalStateException("Already connected");
    }

    public void setDoInput(boolean doInput) {
        checkUnconnected();
        this.doInput = doInput;
    }

    public boolean getDoInput() { return doInput; }

    public void setDoOutput(boolean doOutput) {
        checkUnconnected();
        this.doOutput = doOutput;
    }

    public boolean getDoOutput() { return doOutput; }

    public void setAllowUserInteraction(boolean allow) {
        checkUnconnected();
        allowUserInteraction = allow;
    }

    public boolean getAllowUserInteraction() { return allowUserInteraction; }

    public static void setDefaultAllowUserInteraction(boolean allow) { defaultAllowUserInteraction = allow; }

    public static boolean getDefaultAllowUserInteraction() { return defaultAllowUserInteraction; }

    public void setUseCaches(boolean useCaches) {
        checkUnconnected();
        this.useCaches = useCaches;
    }

    public boolean getUseCaches() { return useCaches; }

    public boolean getDefaultUseCaches() { return defaultUseCaches; }

    public void setDefaultUseCaches(boolean useCaches) { defaultUseCaches = useCaches; }

    public void setIfModifiedSince(long time) {
        checkUnconnected();
        ifModifiedSince = time;
    }

    public long getIfModifiedSince() { return ifModifiedSince; }

    public void setRequestProperty(String key, String value) {
        checkUnconnected();
        if (key == null) throw new NullPointerException("key is null");
        requestProperties.put(key, value);
    }

    public void addRequestProperty(String key, String value) {
        checkUnconnected();
        if (key == null) throw new NullPointerException("key is null");
        Object earlier = requestProperties.get(key);
        requestProperties.put(key, earlier == null ? value : earlier + ", " + value);
    }

    public String getRequestProperty(String key) {
        checkUnconnected();
        return (String) requestProperties.get(key);
    }

    public Map getRequestProperties() {
        checkUnconnected();
        return Collections.unmodifiableMap(requestProperties);
    }

    /** @deprecated There are no default request properties. */
    public static void setDefaultRequestProperty(String key, String value) {}

    /** @deprecated There are no default request properties. */
    public static String getDefaultRequestProperty(String key) { return null; }

    public static synchronized FileNameMap getFileNameMap() { return fileNameMap; }

    public static synchronized void setFileNameMap(FileNameMap map) { fileNameMap = map; }

    public static String guessContentTypeFromName(String fileName) {
        return getFileNameMap().getContentTypeFor(fileName);
    }

    private static String guessFromSuffix(String fileName) {
        int dot = fileName.lastIndexOf('.');
        if (dot < 0 || dot < fileName.lastIndexOf('/')) return null;
        String suffix = fileName.substring(dot + 1).toLowerCase();
        for (int i = 0; i < TYPES.length; i += 2) {
            if (TYPES[i].equals(suffix)) return TYPES[i + 1];
        }
        return null;
    }

    /** Looks at the first bytes of a stream that supports marks; null if they say nothing. */
    public static String guessContentTypeFromStream(InputStream in) throws IOException {
        if (!in.markSupported()) return null;
        in.mark(16);
        byte[] head = new byte[8];
        int count = 0;
        for (int read; count < head.length && (read = in.read(head, count, head.length - count)) > 0;) count += read;
        in.reset();
        String start = new String(head, 0, count, "ISO-8859-1");
        int first = count > 0 ? head[0] & 0xFF : -1;
        if (first == 0xCA && count >= 4 && (head[1] & 0xFF) == 0xFE && (head[2] & 0xFF) == 0xBA
            && (head[3] & 0xFF) == 0xBE) {
            return "application/java-vm";
        }
        if (start.startsWith("GIF8")) return "image/gif";
        if (start.startsWith("\u0089PNG")) return "image/png";
        if (first == 0xFF && count >= 2 && (head[1] & 0xFF) == 0xD8) return "image/jpeg";
        if (start.startsWith("<?xml")) return "application/xml";
        String lower = start.toLowerCase();
        if (lower.startsWith("<html") || lower.startsWith("<head") || lower.startsWith("<body")) return "text/html";
        return start.startsWith("PK\u0003\u0004") ? "application/zip" : null;
    }
}
