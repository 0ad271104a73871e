import java.io.*;
import java.net.*;

/** Handlers of protocols the library does not know: given, or made by the factory; and the authenticator's requests. */
public class UrlHandlers {
    /** "mem:" locations open a stream of their path; its host is ignored in comparisons, and the reference too. */
    static class Memory extends URLStreamHandler {
        protected URLConnection openConnection(final URL url) {
            return new URLConnection(url) {
                public void connect() {}

                public InputStream getInputStream() { return new ByteArrayInputStream(url.getPath().getBytes()); }
            };
        }

        protected int getDefaultPort() { return 77; }

        protected boolean equals(URL a, URL b) { return a.getPath().equals(b.getPath()); }

        protected int hashCode(URL url) { return url.getPath().hashCode(); }
    }

    /** "upper:" reads everything after the colon as a path, in capitals. */
    static class Upper extends URLStreamHandler {
        protected URLConnection openConnection(URL url) throws IOException { throw new IOException("closed"); }

        protected void parseURL(URL url, String spec, int start, int limit) {
            setURL(url, url.getProtocol(), "", -1, null, null, spec.substring(start, limit).toUpperCase(), null, url.getRef());
        }
    }

    static class Asker extends Authenticator {
        protected PasswordAuthentication getPasswordAuthentication() {
            System.out.println(getRequestingHost() + " " + getRequestingPort() + " " + getRequestingProtocol() + " " + getRequestingPrompt() + " " + getRequestingScheme() + " " + getRequestingSite());
            return new PasswordAuthentication("ann", "secret".toCharArray());
        }
    }

    public static void main(String[] args) throws Exception {
        try {
            new URL("mem:/x");
        } catch (MalformedURLException e) {
            System.out.println(e.getMessage()); // expect: unknown protocol: mem
        }
        Memory memory = new Memory();
        URL base = new URL(null, "mem://box/dir/a.txt#top", memory);
        URL relative = new URL(base, "../b.txt?q");
        System.out.println(base + " " + base.getHost() + " " + base.getRef() + " " + base.getDefaultPort() + " " + relative + " " + relative.getQuery()); // expect: mem://box/dir/a.txt#top box top 77 mem://box/b.txt?q q
        BufferedReader in = new BufferedReader(new InputStreamReader(relative.openStream()));
        System.out.println(in.readLine()); // expect: /b.txt
        URL elsewhere = new URL("mem", "other", 5, "/dir/a.txt", memory);
        System.out.println(base.equals(elsewhere) + " " + (base.hashCode() == elsewhere.hashCode()) + " " + elsewhere.getPort()); // expect: true true 5
        URL upper = new URL(null, "upper:some/path#ref", new Upper());
        System.out.println(upper.getPath() + " " + upper.getRef() + " " + upper); // expect: SOME/PATH ref upper:SOME/PATH#ref
        try {
            upper.openConnection();
        } catch (IOException e) {
            System.out.println(e.getMessage()); // expect: closed
        }
        System.out.println(new URL(new URL("file:/a/b"), "c").toString()); // expect: file:/a/c

        URL.setURLStreamHandlerFactory(new URLStreamHandlerFactory() {
            public URLStreamHandler createURLStreamHandler(String protocol) {
                System.out.println("asked for " + protocol);
                return protocol.equals("mem") ? new Memory() : null;
            }
        });
        // expect: asked for mem
        System.out.println(new URL("mem:/made").openStream().read() + " " + new URL("mem:/again").getDefaultPort()); // expect: 47 77
        // expect: asked for file
        System.out.println(new URL("file:/tmp").getProtocol()); // expect: file
        try {
            URL.setURLStreamHandlerFactory(null);
        } catch (Error e) {
            System.out.println(e.getMessage()); // expect: factory already defined
        }

        System.out.println(Authenticator.requestPasswordAuthentication(null, 80, "http", "realm", "basic")); // expect: null
        Authenticator.setDefault(new Asker());
        InetAddress local = InetAddress.getByName("127.0.0.1");
        PasswordAuthentication given = Authenticator.requestPasswordAuthentication("example.org", local, 8080, "http", "Staff", "Basic");
        // expect: example.org 8080 http Staff Basic /127.0.0.1
        System.out.println(given.getUserName() + " " + new String(given.getPassword())); // expect: ann secret
        given = Authenticator.requestPasswordAuthentication(local, 21, "ftp", "files", null);
        // expect: null 21 ftp files null /127.0.0.1
        char[] typed = {'p', 'w'};
        PasswordAuthentication copied = new PasswordAuthentication("bo", typed);
        typed[0] = 'x';
        System.out.println(new String(copied.getPassword())); // expect: pw
    }
}
