package java.net;

import java.io.ByteArrayOutputStream;
import java.io.File;
import java.io.IOException;
import java.io.InputStream;
import java.io.Serializable;
import java.io.UnsupportedEncodingException;

/**
 * The location of a class or resource. Only "file" and "jar" locations can be opened. A location keeps its text as it
 * was given: escapes are decoded only where it is opened.
 */
public final class URL implements Serializable {
    private static final String KNOWN_PROTOCOLS = " file jar http https ftp ";
    private static final String ENTRY_MARK = "!/";

    private String protocol;
    private String userInfo;
    private String host = "";
    private int port = -1;
    private String file = "";
    private String ref;

    public URL(String protocol, String host, int port, String file) throws MalformedURLException {
        setProtocol(protocol);
        if (port < -1) throw new MalformedURLException("Invalid port number: " + port);
        if (host != null) this.host = host;
        this.port = port;
        this.file = file.toString();
    }

    public URL(String protocol, String host, String file) throws MalformedURLException {
        this(protocol, host, -1, file);
    }

    public URL(String text) throws MalformedURLException { this(null, text); }

    public URL(URL context, String text) throws MalformedURLException {
        if (text == null) throw new MalformedURLException();
        String rest = takeProtocol(takeRef(text.trim()));
        if (protocol == null && context == null) throw new MalformedURLException("no protocol: " + text);
        if (protocol == null) protocol = context.protocol;
        if (rest.startsWith("//")) {
            file = takeAuthority(takeUserInfo(rest.substring(2)));
        } else if (context != null && protocol.equals(context.protocol) && rest.indexOf(ENTRY_MARK) < 0) {
            userInfo = context.userInfo;
            host = context.host;
            port = context.port;
            file = context.resolve(rest);
        } else {
            file = rest;
        }
        if (protocol.equals("jar") && file.indexOf(ENTRY_MARK) < 0) throw new MalformedURLException("no !/ in spec");
    }

    private void setProtocol(String name) throws MalformedURLException {
        protocol = name.equals("file") ? name : name.toLowerCase();
        if (KNOWN_PROTOCOLS.indexOf(' ' + protocol + ' ') >= 0) return;
        throw new MalformedURLException("unknown protocol: " + protocol);
    }

    // Each of these takes one component from a text and answers the rest.

    private String takeRef(String text) {
        int hash = text.indexOf('#');
        if (hash < 0) return text;
        ref = text.substring(hash + 1);
        return text.substring(0, hash);
    }

    private String takeProtocol(String text) throws MalformedURLException {
        int colon = text.indexOf(':');
        if (colon <= 0 || text.lastIndexOf('/', colon) >= 0) return text;
        setProtocol(text.substring(0, colon));
        return text.substring(colon + 1);
    }

    private static int authorityEnd(String text) {
        int end = 0;
        while (end < text.length() && text.charAt(end) != '/' && text.charAt(end) != '?') end++;
        return end;
    }

    private String takeUserInfo(String text) {
        int at = text.lastIndexOf('@', authorityEnd(text));
        if (at >= 0) userInfo = text.substring(0, at);
        return text.substring(at + 1);
    }

    private String takeAuthority(String text) throws MalformedURLException {
        int end = authorityEnd(text);
        int colon = text.lastIndexOf(':', end - 1);
        host = text.substring(0, colon < 0 ? end : colon);
        try {
            if (colon >= 0 && colon + 1 < end) port = Integer.parseInt(text.substring(colon + 1, end));
        } catch (NumberFormatException badPort) {
            throw new MalformedURLException(badPort.getMessage());
        }
        return text.substring(end);
    }

    /** The file that a relative or absolute path names when seen from this location. */
    private String resolve(String path) {
        if (path.length() == 0) return file;
        int root = protocol.equals("jar") ? file.indexOf(ENTRY_MARK) + 1 : 0;
        if (path.startsWith("/")) return file.substring(0, root) + path;
        // One growing buffer: a path may hold any number of steps.
        StringBuffer directory = new StringBuffer(getPath().substring(0, getPath().lastIndexOf('/') + 1));
        if (directory.length() == 0 && host.length() > 0) directory.append('/');
        for (int slash; (slash = path.indexOf('/')) >= 0; path = path.substring(slash + 1)) {
            String step = path.substring(0, slash + 1);
            if (step.indexOf('?') >= 0) break;
            if (step.equals("../") && !endsInStepUp(directory)) {
                int above = directory.lastIndexOf("/", directory.length() - 2);
                if (above >= root) {
                    directory.setLength(above + 1);
                    continue;
                }
            }
            if (!step.equals("./")) directory.append(step);
        }
        return directory.append(path).toString();
    }

    private static boolean endsInStepUp(StringBuffer directory) {
        return directory.indexOf("/../", directory.length() - 4) >= 0;
    }

    public String getProtocol() { return protocol; }

    public String getHost() { return host; }

    public int getPort() { return port; }

    public int getDefaultPort() {
        return protocol.equals("http") ? 80 : protocol.equals("https") ? 443 : protocol.equals("ftp") ? 21 : -1;
    }

    public String getUserInfo() { return userInfo; }

    public String getAuthority() {
        return (userInfo == null ? "" : userInfo + '@') + host + (port < 0 ? "" : ":" + port);
    }

    public String getFile() { return file; }

    public String getPath() { return file.indexOf('?') < 0 ? file : file.substring(0, file.indexOf('?')); }

    public String getQuery() { return file.indexOf('?') < 0 ? null : file.substring(file.indexOf('?') + 1); }

    public String getRef() { return ref; }

    public URLConnection openConnection() throws IOException {
        if (protocol.equals("file")) return new FileURLConnection(this);
        if (protocol.equals("jar")) return new ArchiveURLConnection(this);
        if (protocol.equals("http") || protocol.equals("https")) return new HttpConnection(this);
        throw new UnknownServiceException("cannot open " + this);
    }

    public InputStream openStream() throws IOException { return openConnection().getInputStream(); }

    public Object getContent() throws IOException { return openConnection().getContent(); }

    /** A text with its escapes of UTF-8 bytes, "%" and two hexadecimal digits, decoded; others are left. */
    static String decode(String text) {
        if (text.indexOf('%') < 0) return text;
        ByteArrayOutputStream bytes = new ByteArrayOutputStream();
        StringBuffer decoded = new StringBuffer();
        for (int i = 0; i <= text.length(); i++) {
            int value = i + 2 < text.length() && text.charAt(i) == '%' ? hexValue(text, i + 1) : -1;
            if (value >= 0) {
                bytes.write(value);
                i += 2;
                continue;
            }
            if (bytes.size() > 0) {
                try {
                    decoded.append(bytes.toString("UTF-8"));
                } catch (UnsupportedEncodingException impossible) {
                    throw new InternalError();
                }
                bytes.reset();
            }
            if (i < text.length()) decoded.append(text.charAt(i));
        }
        return decoded.toString();
    }

    private static int hexValue(String text, int at) {
        int high = Character.digit(text.charAt(at), 16), low = Character.digit(text.charAt(at + 1), 16);
        return high < 0 || low < 0 ? -1 : high << 4 | low;
    }

    /**
     * The file that a path names. A location made from a file's name holds the name as it is, and one made by
     * escaping holds escapes: the name as it stands wins if such a file is there.
     */
    static String decodedPath(String path) {
        String decoded = decode(path);
        return decoded.equals(path) || new File(path).exists() ? path : decoded;
    }

    public boolean sameFile(URL other) {
        return file.equals(other.file) && protocol.equals(other.protocol) && host.equalsIgnoreCase(other.host)
            && port == other.port;
    }

    public boolean equals(Object object) {
        if (!(object instanceof URL)) return false;
        URL other = (URL) object;
        return sameFile(other) && (ref == null ? other.ref == null : ref.equals(other.ref));
    }

    public int hashCode() { return protocol.hashCode() + file.hashCode(); }

    public String toExternalForm() {
        return protocol + ':' + (host.length() == 0 ? "" : "//" + getAuthority()) + file
            + (ref == null ? "" : '#' + ref);
    }

    public String toString() { return toExternalForm(); }
}
