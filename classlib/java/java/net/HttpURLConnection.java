package java.net;

import java.io.IOException;
import java.io.InputStream;

/**
 * A connection that speaks HTTP: its request method, its redirections, and the status of its answer, which the first
 * line of the answer's header gives. This system opens no sockets, so connecting fails as making a socket does; the
 * class is here for the programs that name it, test for it and subclass it.
 */
public abstract class HttpURLConnection extends URLConnection {
    public static final int HTTP_OK = 200;
    public static final int HTTP_CREATED = 201;
    public static final int HTTP_ACCEPTED = 202;
    public static final int HTTP_NOT_AUTHORITATIVE = 203;
    public static final int HTTP_NO_CONTENT = 204;
    public static final int HTTP_RESET = 205;
    public static final int HTTP_PARTIAL = 206;
    public static final int HTTP_MULT_CHOICE = 300;
    public static final int HTTP_MOVED_PERM = 301;
    public static final int HTTP_MOVED_TEMP = 302;
    public static final int HTTP_SEE_OTHER = 303;
    public static final int HTTP_NOT_MODIFIED = 304;
    public static final int HTTP_USE_PROXY = 305;
    public static final int HTTP_BAD_REQUEST = 400;
    public static final int HTTP_UNAUTHORIZED = 401;
    public static final int HTTP_PAYMENT_REQUIRED = 402;
    public static final int HTTP_FORBIDDEN = 403;
    public static final int HTTP_NOT_FOUND = 404;
    public static final int HTTP_BAD_METHOD = 405;
    public static final int HTTP_NOT_ACCEPTABLE = 406;
    public static final int HTTP_PROXY_AUTH = 407;
    public static final int HTTP_CLIENT_TIMEOUT = 408;
    public static final int HTTP_CONFLICT = 409;
    public static final int HTTP_GONE = 410;
    public static final int HTTP_LENGTH_REQUIRED = 411;
    public static final int HTTP_PRECON_FAILED = 412;
    public static final int HTTP_ENTITY_TOO_LARGE = 413;
    public static final int HTTP_REQ_TOO_LONG = 414;
    public static final int HTTP_UNSUPPORTED_TYPE = 415;
    /** @deprecated the same as HTTP_INTERNAL_ERROR */
    public static final int HTTP_SERVER_ERROR = 500;
    public static final int HTTP_INTERNAL_ERROR = 500;
    public static final int HTTP_NOT_IMPLEMENTED = 501;
    public static final int HTTP_BAD_GATEWAY = 502;
    public static final int HTTP_UNAVAILABLE = 503;
    public static final int HTTP_GATEWAY_TIMEOUT = 504;
    public static final int HTTP_VERSION = 505;

    private static final String[] METHODS = {"GET", "POST", "HEAD", "OPTIONS", "PUT", "DELETE", "TRACE"};
    private static boolean followRedirects = true;

    protected String method = "GET";
    protected int responseCode = -1;
    protected String responseMessage;
    protected boolean instanceFollowRedirects = followRedirects;

    protected HttpURLConnection(URL url) { super(url); }

    public static void setFollowRedirects(boolean set) {
        SecurityManager security = System.getSecurityManager();
        if (security != null) security.checkPermission(new RuntimePermission("setFactory"));
        followRedirects = set;
    }

    public static boolean getFollowRedirects() { return followRedirects; }

    public void setInstanceFollowRedirects(boolean followRedirects) { instanceFollowRedirects = followRedirects; }

    public boolean getInstanceFollowRedirects() { return instanceFollowRedirects; }

    public void setRequestMethod(String method) throws ProtocolException {
        if (connected) throw new ProtocolException("Can't reset method: already connected");
        for (int i = 0; i < METHODS.length; i++) {
            if (METHODS[i].equals(method)) {
                this.method = method;
                return;
            }
        }
        throw new ProtocolException("Invalid HTTP method: " + method);
    }

    public String getRequestMethod() { return method; }

    /** From the status line, "HTTP/1.0 200 OK"; -1 if the answer has none that can be read. */
    public int getResponseCode() throws IOException {
        if (responseCode != -1) return responseCode;
        getInputStream();
        String status = getHeaderField(0);
        if (status == null || !status.startsWith("HTTP/")) return -1;
        int codeStart = status.indexOf(' ');
        if (codeStart < 0) return -1;
        int messageStart = status.indexOf(' ', codeStart + 1);
        try {
            responseCode = Integer.parseInt(messageStart < 0 ? status.substring(codeStart + 1)
                                                             : status.substring(codeStart + 1, messageStart));
        } catch (NumberFormatException e) {
            return -1;
        }
        responseMessage = messageStart < 0 ? "" : status.substring(messageStart + 1);
        return responseCode;
    }

    public String getResponseMessage() throws IOException {
        getResponseCode();
        return responseMessage;
    }

    public long getHeaderFieldDate(String name, long fallback) { return super.getHeaderFieldDate(name, fallback); }

    public abstract void disconnect();

    public abstract boolean usingProxy();

    /** What the server sent with an error status; none here, since no answer ever comes. */
    public InputStream getErrorStream() { return null; }
}
