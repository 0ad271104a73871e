package java.net;

/**
 * Gets the user's name and password when a site asks for them. A program installs its own as the default, and
 * overrides getPasswordAuthentication, which may ask what site asked, and how.
 */
public abstract class Authenticator {
    private static Authenticator installed;

    private String requestingHost;
    private InetAddress requestingSite;
    private int requestingPort;
    private String requestingProtocol;
    private String requestingPrompt;
    private String requestingScheme;

    public synchronized static void setDefault(Authenticator authenticator) {
        check("setDefaultAuthenticator");
        installed = authenticator;
    }

    public static PasswordAuthentication requestPasswordAuthentication(InetAddress site, int port, String protocol,
                                                                       String prompt, String scheme) {
        return requestPasswordAuthentication(null, site, port, protocol, prompt, scheme);
    }

    /** Null if no authenticator is installed, or if it gives nothing. */
    public static PasswordAuthentication requestPasswordAuthentication(String host, InetAddress site, int port,
                                                                       String protocol, String prompt,
                                                                       String scheme) {
        check("requestPasswordAuthentication");
        Authenticator asked;
        synchronized (Authenticator.class) {
            asked = installed;
        }
        if (asked == null) return null;
        synchronized (asked) {
            asked.requestingHost = host;
            asked.requestingSite = site;
            asked.requestingPort = port;
            asked.requestingProtocol = protocol;
            asked.requestingPrompt = prompt;
            asked.requestingScheme = scheme;
            return asked.getPasswordAuthentication();
        }
    }

    private static void check(String permission) {
        SecurityManager security = System.getSecurityManager();
        if (security != null) security.checkPermission(new NetPermission(permission));
    }

    protected final String getRequestingHost() { return requestingHost; }

    protected final InetAddress getRequestingSite() { return requestingSite; }

    protected final int getRequestingPort() { return requestingPort; }

    protected final String getRequestingProtocol() { return requestingProtocol; }

    protected final String getRequestingPrompt() { return requestingPrompt; }

    protected final String getRequestingScheme() { return requestingScheme; }

    protected PasswordAuthentication getPasswordAuthentication() { return null; }
}
