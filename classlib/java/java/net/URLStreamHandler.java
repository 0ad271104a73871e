package java.net;

import java.io.IOException;

/**
 * Parses, compares and opens the locations of one protocol, for protocols that the library does not know or that a
 * program handles its own way. Each URL keeps the handler that made it.
 */
public abstract class URLStreamHandler {
    protected abstract URLConnection openConnection(URL url) throws IOException;

    /**
     * Reads the part of the text from start to limit, after the protocol and before the reference, into the URL,
     * which holds the fields of its context if it has one: "//" and an authority replace them, and a path is seen
     * from the context's.
     */
    protected void parseURL(URL url, String spec, int start, int limit) {
        url.parseLocation(this, spec.substring(start, Math.max(start, limit)));
    }

    protected int getDefaultPort() { return -1; }

    protected boolean equals(URL first, URL second) { return first.builtInEquals(second); }

    protected int hashCode(URL url) { return url.builtInHashCode(); }

    protected boolean sameFile(URL first, URL second) { return first.builtInSameFile(second); }

    /** The address of the URL's host, or null if the host is not known. */
    protected synchronized InetAddress getHostAddress(URL url) {
        try {
            return url.getHost().length() == 0 ? null : InetAddress.getByName(url.getHost());
        } catch (UnknownHostException unknown) {
            return null;
        } catch (SecurityException forbidden) {
            return null;
        }
    }

    protected boolean hostsEqual(URL first, URL second) { return first.getHost().equalsIgnoreCase(second.getHost()); }

    protected String toExternalForm(URL url) { return url.builtInExternalForm(); }

    protected void setURL(URL url, String protocol, String host, int port, String authority, String userInfo,
                          String path, String query, String ref) {
        if (url.handler() != this) throw new SecurityException("handler for url different from this handler");
        url.set(protocol, host, port, authority, userInfo, path, query, ref);
    }

    /** @deprecated the authority, user and query are taken from the host and the file. */
    protected void setURL(URL url, String protocol, String host, int port, String file, String ref) {
        if (url.handler() != this) throw new SecurityException("handler for url different from this handler");
        url.set(protocol, host, port, file, ref);
    }
}
