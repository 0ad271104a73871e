package java.net;

import java.io.ByteArrayOutputStream;
import java.io.File;
import java.io.IOException;
import java.io.InputStream;
import java.io.Serializable;
import java.io.UnsupportedEncodingException;
import java.util.Hashtable;
import java.util.StringTokenizer;

/**
 * The location of a class or resource. Only "file" and "jar" locations can be opened. A location keeps its text as it
 * was given: escapes are decoded only where it is opened. A protocol's handler is made by the factory that the
 * program set, else, for a protocol that the library does not know, by the class Handler in a subpackage named for
 * the protocol of one of the packages that the property "java.protocol.handler.pkgs" lists, split by "|".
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
    /** Null for the library's own protocols. */
    private transient URLStreamHandler handler;

    private static URLStreamHandlerFactory factory;
    /** By protocol, the handlers found so far. */
    private static final Hashtable handlers = new Hashtable();

    public URL(String protocol, String host, int port, String file) throws MalformedURLException {
        this(protocol, host, port, file, null);
    }

    public URL(String protocol, String host, int port, String file, URLStreamHandler handler)
        throws MalformedURLException {
        if (handler != null) checkSpecifyHandler();
        setProtocol(protocol, handler);
        if (port < -1) throw new MalformedURLException("Invalid port number: " + port);
        if (host != null) this.host = host;
        this.port = port;
        this.file = file.toString();
    }

    public URL(String protocol, String host, String file) throws MalformedURLException {
        this(protocol, host, -1, file);
    }

    public URL(String text) throws MalformedURLException { this(null, text); }

    public URL(URL context, String text) throws MalformedURLException { this(context, text, null); }

    /** The handler, or else the context's if the text names its protocol or none, parses and opens the location. */
    public URL(URL context, String text, URLStreamHandler handler) throws MalformedURLException {
        if (handler != null) checkSpecifyHandler();
        if (text == null) throw new MalformedURLException();
        String whole = takeRef(text.trim());
        String rest = takeProtocol(whole, context, handler);
        if (protocol == null && context == null) throw new MalformedURLException("no protocol: " + text);
        if (protocol == null) {
            protocol = context.protocol;
            this.handler = handler != null ? handler : context.handler;
        }
        if (this.handler != null) {
            if (context != null && protocol.equals(context.protocol)) {
                userInfo = context.userInfo;
                host = context.host;
                port = context.port;
                file = context.file;
            }
            try {
                this.handler.parseURL(this, whole, whole.length() - rest.length(), whole.length());
            } catch (IllegalArgumentException e) {
                throw new MalformedURLException(e.getMessage());
            }
            return;
        }
        parseLocation(null, rest, context);
        if (protocol.equals("jar") && file.indexOf(ENTRY_MARK) < 0) throw new MalformedURLException("no !/ in spec");
    }

    /** Reads the text after the protocol as the library's own protocols have it; a handler's parser asks for this. */
    void parseLocation(URLStreamHandler parser, String rest) {
        if (parser != handler) throw new SecurityException("handler for url different from this handler");
        try {
            parseLocation(parser, rest, file.length() > 0 || host.length() > 0 ? this : null);
        } catch (MalformedURLException e) {
            throw new IllegalArgumentException(e.getMessage());
        }
    }

    private void parseLocation(URLStreamHandler parser, String rest, URL context) throws MalformedURLException {
        if (rest.startsWith("//")) {
            userInfo = null;
            port = -1;
            file = takeAuthority(takeUserInfo(rest.substring(2)));
        } else if (context != null && protocol.equals(context.protocol) && rest.indexOf(ENTRY_MARK) < 0) {
            userInfo = context.userInfo;
            host = context.host;
            port = context.port;
            file = context.resolve(rest);
        } else {
            file = rest;
        }
    }

    private static void checkSpecifyHandler() {
        SecurityManager security = System.getSecurityManager();
        if (security != null) security.checkPermission(new NetPermission("specifyStreamHandler"));
    }

    private void setProtocol(String name, URLStreamHandler given) throws MalformedURLException {
        protocol = name.equals("file") ? name : name.toLowerCase();
        handler = given != null ? given : handlerOf(protocol);
        if (handler != null || KNOWN_PROTOCOLS.indexOf(' ' + protocol + ' ') >= 0) return;
        throw new MalformedURLException("unknown protocol: " + protocol);
    }

    /** The factory is set once, and asked before the packages and the library's own protocols. */
    public static void setURLStreamHandlerFactory(URLStreamHandlerFactory made) {
        synchronized (handlers) {
            if (factory != null) throw new Error("factory already defined");
            SecurityManager security = System.getSecurityManager();
            if (security != null) security.checkPermission(new RuntimePermission("setFactory"));
            handlers.clear();
            factory = made;
        }
    }

    private static URLStreamHandler handlerOf(String protocol) {
        synchronized (handlers) {
            URLStreamHandler found = (URLStreamHandler) handlers.get(protocol);
            if (found == null && factory != null) found = factory.createURLStreamHandler(protocol);
            // The library's own protocols are not looked for in the packages: the loader that would look makes
            // locations of files as it starts.
            boolean own = KNOWN_PROTOCOLS.indexOf(' ' + protocol + ' ') >= 0;
            String packages = found != null || own ? null : System.getProperty("java.protocol.handler.pkgs");
            for (StringTokenizer names = new StringTokenizer(packages == null ? "" : packages, "|");
                 found == null && names.hasMoreTokens();) {
                found = handlerNamed(names.nextToken().trim() + '.' + protocol + ".Handler");
            }
            if (found != null) handlers.put(protocol, found);
            return found;
        }
    }

    private static URLStreamHandler handlerNamed(String className) {
        try {
            Class type;
            try {
                type = Class.forName(className);
            } catch (ClassNotFoundException notHere) {
                type = ClassLoader.getSystemClassLoader().loadClass(className);
            }
            return (URLStreamHandler) type.newInstance();
        } catch (Exception unusable) {
            return null;
        } catch (LinkageError unusable) {
            return null;
        }
    }

    URLStreamHandler handler() { return handler; }

    private void readObject(java.io.ObjectInputStream in) throws IOException, ClassNotFoundException {
        in.defaultReadObject();
        handler = handlerOf(protocol);
    }

    /** @deprecated the authority, user and query are taken from the host and the file. */
    protected void set(String protocol, String host, int port, String file, String ref) {
        synchronized (this) {
            this.protocol = protocol;
            this.host = host == null ? "" : host;
            this.port = port;
            this.file = file == null ? "" : file;
            this.ref = ref;
            int at = this.host.lastIndexOf('@');
            userInfo = at < 0 ? null : this.host.substring(0, at);
            if (at >= 0) this.host = this.host.substring(at + 1);
        }
    }

    protected void set(String protocol, String host, int port, String authority, String userInfo, String path,
                       String query, String ref) {
        synchronized (this) {
            this.protocol = protocol;
            this.host = host == null ? "" : host;
            this.port = port;
            this.userInfo = userInfo;
            this.file = (path == null ? "" : path) + (query == null ? "" : "?" + query);
            this.ref = ref;
        }
    }

    // Each of these takes one component from a text and answers the rest.

    private String takeRef(String text) {
        int hash = text.indexOf('#');
        if (hash < 0) return text;
        ref = text.substring(hash + 1);
        return text.substring(0, hash);
    }

    /** A protocol that differs from the context's is handled by the given handler or its own. */
    private String takeProtocol(String text, URL context, URLStreamHandler given) throws MalformedURLException {
        int colon = text.indexOf(':');
        if (colon <= 0 || text.lastIndexOf('/', colon) >= 0) return text;
        String name = text.substring(0, colon);
        boolean sameAsContext = context != null && context.protocol.equalsIgnoreCase(name);
        setProtocol(name, given != null ? given : sameAsContext ? context.handler : null);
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
        if (handler != null) return handler.getDefaultPort();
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
        if (handler != null) return handler.openConnection(this);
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

    public boolean sameFile(URL other) { return handler != null ? handler.sameFile(this, other) : builtInSameFile(other); }

    boolean builtInSameFile(URL other) {
        return file.equals(other.file) && protocol.equals(other.protocol) && host.equalsIgnoreCase(other.host)
            && port == other.port;
    }

    public boolean equals(Object object) {
        if (!(object instanceof URL)) return false;
        return handler != null ? handler.equals(this, (URL) object) : builtInEquals((URL) object);
    }

    boolean builtInEquals(URL other) {
        return sameFile(other) && (ref == null ? other.ref == null : ref.equals(other.ref));
    }

    public int hashCode() { return handler != null ? handler.hashCode(this) : builtInHashCode(); }

    int builtInHashCode() { return protocol.hashCode() + file.hashCode(); }

    public String toExternalForm() { return handler != null ? handler.toExternalForm(this) : builtInExternalForm(); }

    String builtInExternalForm() {
        return protocol + ':' + (host.length() == 0 ? "" : "//" + getAuthority()) + file
            + (ref == null ? "" : '#' + ref);
    }

    public String toString() { return toExternalForm(); }
}
