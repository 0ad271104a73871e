package java.net;

import java.io.FileInputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.Serializable;
import sun.misc.Archive;

/** The location of a class or resource. Only "file" and "jar" locations can be opened, and no escapes are decoded. */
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
        String directory = getPath().substring(0, getPath().lastIndexOf('/') + 1);
        if (directory.length() == 0 && host.length() > 0) directory = "/";
        for (int slash; (slash = path.indexOf('/')) >= 0; path = path.substring(slash + 1)) {
            String step = path.substring(0, slash + 1);
            if (step.indexOf('?') >= 0) break;
            int above = directory.lastIndexOf('/', directory.length() - 2);
            if (step.equals("../") && above >= root && !directory.endsWith("/../")) {
                directory = directory.substring(0, above + 1);
            } else if (!step.equals("./")) {
                directory += step;
            }
        }
        return directory + path;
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

    public InputStream openStream() throws IOException {
        if (protocol.equals("file")) return new FileInputStream(file);
        if (!protocol.equals("jar") || !file.startsWith("file:")) throw new IOException("cannot open " + this);
        int mark = file.indexOf(ENTRY_MARK);
        return Archive.openEntry(file.substring("file:".length(), mark), file.substring(mark + ENTRY_MARK.length()));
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
