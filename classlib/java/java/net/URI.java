package java.net;

import java.io.IOException;
import java.io.ObjectInputStream;
import java.io.Serializable;
import java.io.UnsupportedEncodingException;

/**
 * A reference as RFC 2396 and RFC 2732 write it: [scheme:]scheme-specific-part[#fragment], where a part that starts
 * with a slash, or any part without a scheme, is [//authority][path][?query]. Characters outside US-ASCII that are
 * neither controls nor spaces may stand unescaped in every component but the scheme and the host. The components are
 * kept raw, as they were written; the plain getters decode their escapes.
 */
public final class URI implements Comparable, Serializable {
    private static final long serialVersionUID = -6052424284110960213L;

    // The characters that each component may hold besides escapes and characters outside US-ASCII.
    private static final String ALPHA = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    private static final String ALPHANUM = ALPHA + "0123456789";
    private static final String UNRESERVED = ALPHANUM + "-_.!~*'()";
    private static final String RESERVED = ";/?:@&=+$,[]";
    private static final String URIC = RESERVED + UNRESERVED;
    private static final String PATH = UNRESERVED + ":@&=+$,;/";
    private static final String USER_INFO = UNRESERVED + ";:&=+$,";
    private static final String REG_NAME = UNRESERVED + "$,;:@&=+";
    private static final String SERVER = USER_INFO + "@[]";
    private static final String SCHEME = ALPHANUM + "+-.";
    private static final String HEX = "0123456789ABCDEF";

    /** The text as given, or as made from the components; the only field that is stored. */
    private String string;
    private transient String scheme;
    private transient String schemeSpecificPart;
    private transient String authority;
    private transient String userInfo;
    private transient String host;
    private transient int port = -1;
    private transient String path;
    private transient String query;
    private transient String fragment;
    private transient int hash;

    private URI() {}

    public URI(String text) throws URISyntaxException { new Parser(text).parse(false); }

    public URI(String scheme, String userInfo, String host, int port, String path, String query, String fragment)
        throws URISyntaxException {
        StringBuffer text = new StringBuffer();
        if (scheme != null) text.append(scheme).append(':');
        if (userInfo != null || host != null || port != -1) {
            text.append("//");
            if (userInfo != null) text.append(quote(userInfo, USER_INFO)).append('@');
            if (host != null) {
                boolean bare = host.indexOf(':') >= 0 && !host.startsWith("[");
                text.append(bare ? "[" + host + "]" : host);
            }
            if (port != -1) text.append(':').append(port);
        }
        appendHierarchical(text, scheme, path, query, fragment);
        new Parser(text.toString()).parse(true);
    }

    public URI(String scheme, String authority, String path, String query, String fragment)
        throws URISyntaxException {
        StringBuffer text = new StringBuffer();
        if (scheme != null) text.append(scheme).append(':');
        if (authority != null) text.append("//").append(quote(authority, REG_NAME + "[]"));
        appendHierarchical(text, scheme, path, query, fragment);
        new Parser(text.toString()).parse(false);
    }

    public URI(String scheme, String host, String path, String fragment) throws URISyntaxException {
        this(scheme, null, host, -1, path, null, fragment);
    }

    public URI(String scheme, String ssp, String fragment) throws URISyntaxException {
        StringBuffer text = new StringBuffer();
        if (scheme != null) text.append(scheme).append(':');
        if (ssp != null) text.append(quote(ssp, URIC));
        if (fragment != null) text.append('#').append(quote(fragment, URIC));
        new Parser(text.toString()).parse(false);
    }

    private static void appendHierarchical(StringBuffer text, String scheme, String path, String query,
                                           String fragment) throws URISyntaxException {
        if (path != null) {
            if (scheme != null && path.length() > 0 && path.charAt(0) != '/') {
                throw new URISyntaxException(text + path, "Relative path in absolute URI");
            }
            text.append(quote(path, PATH));
        }
        if (query != null) text.append('?').append(quote(query, URIC));
        if (fragment != null) text.append('#').append(quote(fragment, URIC));
    }

    /** A URI from a text that the program knows to be one: a syntax error is an IllegalArgumentException. */
    public static URI create(String text) {
        try {
            return new URI(text);
        } catch (URISyntaxException e) {
            IllegalArgumentException wrong = new IllegalArgumentException(e.getMessage());
            wrong.initCause(e);
            throw wrong;
        }
    }

    /** Insists that the authority is a server's, [user-info@]host[:port], and says why it is not. */
    public URI parseServerAuthority() throws URISyntaxException {
        if (host != null || authority == null) return this;
        defineString();
        new Parser(string).parse(true);
        return this;
    }

    // Parsing

    /** Reads one text into the components of the URI being made, or throws the first fault that it finds. */
    private final class Parser {
        private final String input;
        private boolean requireServer;

        Parser(String input) {
            if (input == null) throw new NullPointerException();
            this.input = input;
        }

        private URISyntaxException fail(String reason, int at) { return new URISyntaxException(input, reason, at); }

        private URISyntaxException expected(String what, int at) { return fail("Expected " + what, at); }

        void parse(boolean requireServer) throws URISyntaxException {
            this.requireServer = requireServer;
            string = input;
            int n = input.length();
            int colon = scan(0, n, "/?#", ':');
            int p;
            if (colon >= 0) {
                if (colon == 0) throw expected("scheme name", 0);
                if (ALPHA.indexOf(input.charAt(0)) < 0) throw fail("Illegal character in scheme name", 0);
                checkChars(1, colon, SCHEME, "scheme name", false);
                scheme = input.substring(0, colon);
                p = colon + 1;
                if (p == n) throw expected("scheme-specific part", p);
                if (input.charAt(p) == '/') {
                    p = parseHierarchical(p, n);
                } else {
                    int end = scan(p, n, "", '#');
                    if (end < 0) end = n;
                    if (end == p) throw expected("scheme-specific part", p);
                    checkChars(p, end, URIC, "opaque part", true);
                    p = end;
                }
            } else {
                p = parseHierarchical(0, n);
            }
            schemeSpecificPart = input.substring(scheme == null ? 0 : scheme.length() + 1, p);
            if (p < n) {
                checkChars(p + 1, n, URIC, "fragment", true);
                fragment = input.substring(p + 1);
            }
        }

        /** The first place from start on that holds the wanted character, before any of the stops; -1 if none. */
        private int scan(int start, int end, String stops, char wanted) {
            for (int i = start; i < end; i++) {
                char c = input.charAt(i);
                if (c == wanted) return i;
                if (stops.indexOf(c) >= 0) return -1;
            }
            return -1;
        }

        private int endOf(int start, int end, String stops) {
            for (int i = start; i < end; i++) {
                if (stops.indexOf(input.charAt(i)) >= 0) return i;
            }
            return end;
        }

        private void checkChars(int start, int end, String allowed, String what, boolean other)
            throws URISyntaxException {
            int bad = firstBad(start, end, allowed, other);
            if (bad >= 0) throw fail("Illegal character in " + what, bad);
        }

        /** The first character that the component may not hold, or -1; a malformed escape is thrown at once. */
        private int firstBad(int start, int end, String allowed, boolean other) throws URISyntaxException {
            for (int i = start; i < end; i++) {
                char c = input.charAt(i);
                if (c == '%') {
                    if (i + 2 >= end || Character.digit(input.charAt(i + 1), 16) < 0
                        || Character.digit(input.charAt(i + 2), 16) < 0) {
                        throw fail("Malformed escape pair", i);
                    }
                    i += 2;
                } else if (c < 0x80 ? allowed.indexOf(c) < 0 : !other || isSpaceOrControl(c)) {
                    return i;
                }
            }
            return -1;
        }

        private int parseHierarchical(int start, int n) throws URISyntaxException {
            int p = start;
            if (input.startsWith("//", p)) {
                p += 2;
                int end = endOf(p, n, "/?#");
                if (end > p) {
                    parseAuthority(p, end);
                } else if (end == n) {
                    throw expected("authority", p);
                }
                p = end;
            }
            int end = endOf(p, n, "?#");
            checkChars(p, end, PATH, "path", true);
            path = input.substring(p, end);
            p = end;
            if (p < n && input.charAt(p) == '?') {
                end = endOf(++p, n, "#");
                checkChars(p, end, URIC, "query", true);
                query = input.substring(p, end);
                p = end;
            }
            return p;
        }

        private void parseAuthority(int start, int end) throws URISyntaxException {
            authority = input.substring(start, end);
            URISyntaxException serverFault = null;
            if (firstBad(start, end, SERVER, true) < 0) {
                try {
                    parseServer(start, end);
                    return;
                } catch (URISyntaxException e) {
                    serverFault = e;
                    userInfo = null;
                    host = null;
                    port = -1;
                }
                if (requireServer) throw serverFault;
            }
            int bad = firstBad(start, end, REG_NAME, true);
            if (bad < 0) return;
            if (serverFault != null) throw serverFault;
            throw fail("Illegal character in authority", bad);
        }

        private void parseServer(int start, int end) throws URISyntaxException {
            int p = start;
            int at = scan(start, end, "", '@');
            if (at >= 0) {
                checkChars(start, at, USER_INFO, "user info", true);
                userInfo = input.substring(start, at);
                p = at + 1;
            }
            if (p < end && input.charAt(p) == '[') {
                int close = input.indexOf(']', p);
                if (close < 0 || close >= end) throw expected("closing bracket for IPv6 address", end);
                checkChars(p + 1, close, HEX + "abcdef:.", "IPv6 address", false);
                host = input.substring(p, close + 1);
                p = close + 1;
            } else {
                int hostEnd = endOf(p, end, ":");
                if (hostEnd == p) throw expected("hostname", p);
                checkHostname(p, hostEnd);
                host = input.substring(p, hostEnd);
                p = hostEnd;
            }
            if (p < end) {
                if (input.charAt(p) != ':') throw fail("Illegal character in authority", p);
                int digits = ++p;
                for (; p < end; p++) {
                    if (input.charAt(p) < '0' || input.charAt(p) > '9') {
                        throw fail("Illegal character in port number", p);
                    }
                }
                if (p > digits) {
                    try {
                        port = Integer.parseInt(input.substring(digits, p));
                    } catch (NumberFormatException e) {
                        throw fail("Malformed port number", digits);
                    }
                }
            }
        }

        /** Labels of letters, digits and inner hyphens, split by dots; the last starts with a letter. */
        private void checkHostname(int start, int end) throws URISyntaxException {
            int labelStart = start;
            boolean numeric = true;
            for (int i = start; i <= end; i++) {
                char c = i < end ? input.charAt(i) : '.';
                if (c == '.') {
                    if (i == labelStart) {
                        if (i == end && i > start) break; // a final dot
                        throw fail("Illegal character in hostname", i);
                    }
                    if (input.charAt(i - 1) == '-') throw fail("Illegal character in hostname", i - 1);
                    labelStart = i + 1;
                } else if (c == '-') {
                    if (i == labelStart) throw fail("Illegal character in hostname", i);
                } else if (c >= 0x80 || ALPHANUM.indexOf(c) < 0) {
                    throw fail("Illegal character in hostname", i);
                } else if (!Character.isDigit(c)) {
                    numeric = false;
                }
            }
            int lastLabel = input.lastIndexOf('.', end - 2) + 1;
            if (lastLabel < start) lastLabel = start;
            if (!numeric && !Character.isLetter(input.charAt(lastLabel))) {
                throw fail("Illegal character in hostname", lastLabel);
            }
        }
    }

    private static boolean isSpaceOrControl(char c) { return Character.isSpaceChar(c) || Character.isISOControl(c); }

    // Quoting and decoding

    /** The text with every character that the component may not hold escaped, "%" always among them. */
    private static String quote(String text, String allowed) {
        StringBuffer quoted = new StringBuffer();
        for (int i = 0; i < text.length(); i++) {
            char c = text.charAt(i);
            if (c < 0x80 ? allowed.indexOf(c) < 0 : isSpaceOrControl(c)) {
                appendEscaped(quoted, text.substring(i, i + 1));
            } else {
                quoted.append(c);
            }
        }
        return quoted.toString();
    }

    private static void appendEscaped(StringBuffer to, String characters) {
        byte[] bytes;
        try {
            bytes = characters.getBytes("UTF-8");
        } catch (UnsupportedEncodingException impossible) {
            throw new InternalError();
        }
        for (int b = 0; b < bytes.length; b++) {
            to.append('%').append(HEX.charAt(bytes[b] >> 4 & 15)).append(HEX.charAt(bytes[b] & 15));
        }
    }

    private static String decode(String raw) { return raw == null ? null : URL.decode(raw); }

    // Components

    public String getScheme() { return scheme; }

    public boolean isAbsolute() { return scheme != null; }

    public boolean isOpaque() { return path == null; }

    public String getRawSchemeSpecificPart() { return schemeSpecificPart; }

    public String getSchemeSpecificPart() { return decode(schemeSpecificPart); }

    public String getRawAuthority() { return authority; }

    public String getAuthority() { return decode(authority); }

    public String getRawUserInfo() { return userInfo; }

    public String getUserInfo() { return decode(userInfo); }

    public String getHost() { return host; }

    public int getPort() { return port; }

    public String getRawPath() { return path; }

    public String getPath() { return decode(path); }

    public String getRawQuery() { return query; }

    public String getQuery() { return decode(query); }

    public String getRawFragment() { return fragment; }

    public String getFragment() { return decode(fragment); }

    // Operations

    /** The same reference with its "." steps, and each step before a "..", taken out of its path. */
    public URI normalize() {
        if (isOpaque()) return this;
        String normal = normalize(path);
        if (normal.equals(path)) return this;
        return withPath(this, normal, query, fragment);
    }

    private static String normalize(String path) {
        boolean absolute = path.startsWith("/");
        String[] steps = split(path);
        String[] kept = new String[steps.length];
        int count = 0;
        boolean directory = path.endsWith("/");
        for (int i = 0; i < steps.length; i++) {
            String step = steps[i];
            boolean last = i == steps.length - 1;
            if (step.equals(".")) {
                if (last) directory = true;
            } else if (step.equals("..") && count > 0 && !kept[count - 1].equals("..")) {
                count--;
                if (last) directory = true;
            } else {
                kept[count++] = step;
                if (last) directory = path.endsWith("/");
            }
        }
        StringBuffer normal = new StringBuffer(absolute ? "/" : "");
        for (int i = 0; i < count; i++) {
            if (i > 0) normal.append('/');
            normal.append(kept[i]);
        }
        if (directory && count > 0) normal.append('/');
        // A first step with a colon would be read as a scheme.
        if (!absolute && count > 0 && kept[0].indexOf(':') >= 0) normal.insert(0, "./");
        return normal.toString();
    }

    /** The steps of a path, without the empty ones that a slash at either end or a pair of slashes makes. */
    private static String[] split(String path) {
        int count = 0;
        for (int i = 0; i < path.length(); i++) {
            if (path.charAt(i) != '/' && (i == 0 || path.charAt(i - 1) == '/')) count++;
        }
        String[] steps = new String[count];
        int n = 0;
        for (int i = 0; i < path.length(); i++) {
            if (path.charAt(i) == '/') continue;
            int end = path.indexOf('/', i);
            if (end < 0) end = path.length();
            steps[n++] = path.substring(i, end);
            i = end;
        }
        return steps;
    }

    public URI resolve(String text) { return resolve(create(text)); }

    /** The reference that the given one, seen from this one, names (RFC 2396, 5.2). */
    public URI resolve(URI child) {
        if (child.isOpaque() || isOpaque()) return child;
        if (child.scheme == null && child.authority == null && child.path.length() == 0 && child.fragment != null
            && child.query == null) {
            if (fragment != null && child.fragment.equals(fragment)) return this;
            return withPath(this, path, query, child.fragment);
        }
        if (child.scheme != null) return child;
        URI result;
        if (child.authority != null) {
            result = withPath(child, child.path, child.query, child.fragment);
        } else if (child.path.startsWith("/")) {
            result = withPath(this, child.path, child.query, child.fragment);
        } else {
            int slash = path.lastIndexOf('/');
            String joined = slash < 0 ? child.path : path.substring(0, slash + 1) + child.path;
            result = withPath(this, normalize(joined), child.query, child.fragment);
        }
        result.scheme = scheme;
        result.defineString();
        return result;
    }

    /** The reference that, resolved against this one, gives the given one; the given one if there is none. */
    public URI relativize(URI child) {
        if (child.isOpaque() || isOpaque()) return child;
        if (!equalIgnoringCase(scheme, child.scheme) || !equalEscaped(authority, child.authority)) return child;
        String base = normalize(path), target = normalize(child.path);
        if (!base.equals(target)) {
            if (!base.endsWith("/")) base = base + "/";
            if (!target.startsWith(base)) return child;
        }
        URI relative = new URI();
        relative.path = target.substring(base.length());
        relative.query = child.query;
        relative.fragment = child.fragment;
        relative.defineString();
        return relative;
    }

    /** A copy of the scheme and authority of one reference with the given path, query and fragment. */
    private static URI withPath(URI from, String path, String query, String fragment) {
        URI copy = new URI();
        copy.scheme = from.scheme;
        copy.authority = from.authority;
        copy.userInfo = from.userInfo;
        copy.host = from.host;
        copy.port = from.port;
        copy.path = path;
        copy.query = query;
        copy.fragment = fragment;
        copy.defineString();
        return copy;
    }

    /** Makes the text, and the scheme-specific part, of a URI made from components. */
    private void defineString() {
        StringBuffer part = new StringBuffer();
        if (authority != null) part.append("//").append(authority);
        part.append(path);
        if (query != null) part.append('?').append(query);
        schemeSpecificPart = part.toString();
        string = (scheme == null ? "" : scheme + ':') + schemeSpecificPart + (fragment == null ? "" : '#' + fragment);
    }

    public URL toURL() throws MalformedURLException {
        if (!isAbsolute()) throw new IllegalArgumentException("URI is not absolute");
        return new URL(toString());
    }

    // Comparison

    public boolean equals(Object object) {
        if (!(object instanceof URI)) return false;
        URI other = (URI) object;
        if (isOpaque() != other.isOpaque() || !equalIgnoringCase(scheme, other.scheme)) return false;
        if (!equalEscaped(fragment, other.fragment)) return false;
        if (isOpaque()) return equalEscaped(schemeSpecificPart, other.schemeSpecificPart);
        if (!equalEscaped(path, other.path) || !equalEscaped(query, other.query)) return false;
        if (host == null || other.host == null) return equalEscaped(authority, other.authority);
        return equalEscaped(userInfo, other.userInfo) && host.equalsIgnoreCase(other.host) && port == other.port;
    }

    public int hashCode() {
        if (hash != 0) return hash;
        int h = hashIgnoringCase(0, scheme);
        h = hashEscaped(h, fragment);
        if (isOpaque()) {
            h = hashEscaped(h, schemeSpecificPart);
        } else {
            h = hashEscaped(hashEscaped(h, path), query);
            if (host != null) {
                h = hashIgnoringCase(hashEscaped(h, userInfo), host) + 1949 * port;
            } else {
                h = hashEscaped(h, authority);
            }
        }
        return hash = h;
    }

    private static boolean equalIgnoringCase(String a, String b) {
        return a == null ? b == null : b != null && a.equalsIgnoreCase(b);
    }

    /** Equal texts, where the hexadecimal digits of an escape may differ in case. */
    private static boolean equalEscaped(String a, String b) {
        if (a == null || b == null) return a == b;
        return a.length() == b.length() && compareEscaped(a, b) == 0;
    }

    private static int compareEscaped(String a, String b) {
        int n = Math.min(a.length(), b.length());
        for (int i = 0, escaped = 0; i < n; i++) {
            char x = a.charAt(i), y = b.charAt(i);
            if (escaped > 0) {
                x = Character.toUpperCase(x);
                y = Character.toUpperCase(y);
                escaped--;
            } else if (x == '%') {
                escaped = 2;
            }
            if (x != y) return x - y;
        }
        return a.length() - b.length();
    }

    private static int hashIgnoringCase(int h, String text) {
        return text == null ? h : h * 127 + text.toLowerCase().hashCode();
    }

    private static int hashEscaped(int h, String text) {
        if (text == null) return h;
        if (text.indexOf('%') < 0) return h * 127 + text.hashCode();
        int value = 0;
        for (int i = 0, escaped = 0; i < text.length(); i++) {
            char c = text.charAt(i);
            if (escaped > 0) {
                c = Character.toUpperCase(c);
                escaped--;
            } else if (c == '%') {
                escaped = 2;
            }
            value = 31 * value + c;
        }
        return h * 127 + value;
    }

    /**
     * Orders by scheme ignoring case, hierarchical before opaque, then by the scheme-specific part or by authority,
     * path and query, and last by fragment; a missing component comes before any other.
     */
    public int compareTo(Object object) {
        URI other = (URI) object;
        int c = compare(scheme, other.scheme, true);
        if (c != 0) return c;
        if (isOpaque() != other.isOpaque()) return isOpaque() ? 1 : -1;
        if (isOpaque()) {
            c = compare(schemeSpecificPart, other.schemeSpecificPart, false);
        } else if (host != null && other.host != null) {
            c = compare(userInfo, other.userInfo, false);
            if (c == 0) c = compare(host, other.host, true);
            if (c == 0) c = port - other.port;
        } else {
            c = compare(authority, other.authority, false);
        }
        if (!isOpaque()) {
            if (c == 0) c = compare(path, other.path, false);
            if (c == 0) c = compare(query, other.query, false);
        }
        return c != 0 ? c : compare(fragment, other.fragment, false);
    }

    private static int compare(String a, String b, boolean ignoreCase) {
        if (a == null || b == null) return a == b ? 0 : a == null ? -1 : 1;
        return ignoreCase ? a.compareToIgnoreCase(b) : compareEscaped(a, b);
    }

    // Text

    public String toString() { return string; }

    /** The text with every character outside US-ASCII escaped as its bytes in UTF-8. */
    public String toASCIIString() {
        StringBuffer ascii = new StringBuffer();
        for (int i = 0; i < string.length(); i++) {
            char c = string.charAt(i);
            if (c < 0x80) {
                ascii.append(c);
            } else {
                int end = i + (c >= 0xD800 && c <= 0xDBFF && i + 1 < string.length() ? 2 : 1);
                appendEscaped(ascii, string.substring(i, end));
                i = end - 1;
            }
        }
        return ascii.toString();
    }

    private void readObject(ObjectInputStream in) throws IOException, ClassNotFoundException {
        in.defaultReadObject();
        port = -1;
        try {
            new Parser(string).parse(false);
        } catch (URISyntaxException e) {
            IOException wrong = new java.io.InvalidObjectException("Invalid URI");
            wrong.initCause(e);
            throw wrong;
        }
    }
}
