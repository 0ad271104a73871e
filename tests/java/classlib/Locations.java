import java.io.*;
import java.net.*;
import java.util.jar.*;

/** Connections to files, directories and jar entries, and the network's types that code names without using them. */
public class Locations {
    static void show(String value) { System.out.println(value); }

    static String text(InputStream in) throws IOException {
        StringBuffer text = new StringBuffer();
        for (int b; (b = in.read()) != -1;) text.append((char) b);
        in.close();
        return text.toString();
    }

    static void write(File file, String text) throws IOException {
        FileOutputStream out = new FileOutputStream(file);
        out.write(text.getBytes("ISO-8859-1"));
        out.close();
    }

    interface Action {
        void run() throws Exception;
    }

    static void refusal(Action action) {
        try {
            action.run();
            show("allowed");
        } catch (Exception e) {
            show(e.getClass().getName() + ": " + e.getMessage());
        }
    }

    public static void main(String[] args) throws Exception {
        File directory = new File("place").getAbsoluteFile();
        directory.mkdir();
        files(directory);
        jars(directory);
        guesses();
        network();
    }

    static void files(File directory) throws Exception {
        File data = new File(directory, "data.txt");
        write(data, "hello");
        data.setLastModified(0);
        write(new File(directory, "with space.xyz"), "spaced");
        final URLConnection connection = new URL("file:" + data).openConnection();
        show(connection.getContentType() + " " + connection.getContentLength() + " " + connection.getLastModified()
             + " " + text(connection.getInputStream())); // expect: text/plain 5 0 hello
        show(connection.getHeaderFieldKey(2) + ": " + connection.getHeaderField("Last-Modified") + " "
             + connection.getHeaderFieldKey(3)); // expect: last-modified: Thu, 01 Jan 1970 00:00:00 GMT null
        refusal(new Action() {
            public void run() throws Exception { connection.getOutputStream(); }
        });
        // expect: java.net.UnknownServiceException: protocol doesn't support output
        refusal(new Action() {
            public void run() throws Exception { connection.setDoOutput(true); }
        });
        // expect: java.lang.IllegalStateException: Already connected

        URLConnection escaped = new URL("file:" + directory + "/with%20space.xyz").openConnection();
        show(escaped.getContentType() + " " + text(escaped.getInputStream())); // expect: content/unknown spaced
        URLConnection listing = directory.toURL().openConnection();
        show(listing.getContentType() + " " + text(listing.getInputStream()).replace('\n', '|'));
        // expect: text/plain data.txt|with space.xyz|
        // A missing file is reported as opening it by its name reports it, with the system's form and reason.
        String byName = null, byLocation = null;
        try {
            new FileInputStream("/no/such/file");
        } catch (FileNotFoundException missing) {
            byName = missing.getMessage();
        }
        try {
            new URL("file:/no/such/file").openStream();
        } catch (FileNotFoundException missing) {
            byLocation = missing.getMessage();
        }
        show(byLocation.equals(byName) + " " + byName.startsWith(new File("/no/such/file").getPath() + " ("));
        // expect: true true
        refusal(new Action() {
            public void run() throws Exception { new URL("http://host/page").openConnection().getInputStream(); }
        });
        // expect: java.net.SocketException: sockets are not supported
    }

    static void jars(File directory) throws Exception {
        final File file = new File(directory, "resources.jar");
        Manifest manifest = new Manifest();
        manifest.getMainAttributes().put(Attributes.Name.MANIFEST_VERSION, "1.0");
        manifest.getMainAttributes().put(Attributes.Name.MAIN_CLASS, "app.Main");
        JarOutputStream out = new JarOutputStream(new FileOutputStream(file), manifest);
        out.putNextEntry(new JarEntry("res/a.txt"));
        out.write("alpha".getBytes());
        out.putNextEntry(new JarEntry("res/b c.html"));
        out.write("<p>".getBytes());
        out.close();

        final String archive = "jar:" + file.toURL();
        URL entry = new URL(archive + "!/res/a.txt");
        JarURLConnection connection = (JarURLConnection) entry.openConnection();
        show(connection.getEntryName() + " " + connection.getJarFileURL().getFile().endsWith("/place/resources.jar")
             + " " + connection.getContentType() + " " + connection.getContentLength() + " "
             + connection.getMainAttributes().getValue("Main-Class") + " " + text(entry.openStream()));
        // expect: res/a.txt true text/plain 5 app.Main alpha
        final JarURLConnection uncached = (JarURLConnection) entry.openConnection();
        uncached.setUseCaches(false);
        show(text(uncached.getInputStream()) + " " + (uncached.getJarFile() != connection.getJarFile()));
        // expect: alpha true
        refusal(new Action() {
            public void run() throws Exception { uncached.getJarFile().size(); }
        });
        // expect: java.lang.IllegalStateException: zip file closed
        // A jar written again is read again, though its connections share what they open.
        JarOutputStream again = new JarOutputStream(new FileOutputStream(file));
        again.putNextEntry(new JarEntry("res/a.txt"));
        again.write("a longer alpha".getBytes());
        again.putNextEntry(new JarEntry("res/b c.html"));
        again.write("<p>".getBytes());
        again.close();
        file.setLastModified(file.lastModified() - 10000);
        show(text(entry.openStream())); // expect: a longer alpha
        URLConnection spaced = new URL(archive + "!/res/b%20c.html").openConnection();
        show(spaced.getContentType() + " " + text(spaced.getInputStream())); // expect: text/html <p>
        final JarURLConnection whole = (JarURLConnection) new URL(archive + "!/").openConnection();
        show(whole.getEntryName() + " " + whole.getContentType() + " " + whole.getJarFile().size());
        // expect: null x-java/jar 2
        refusal(new Action() {
            public void run() throws Exception { whole.getInputStream(); }
        });
        // expect: java.io.IOException: no entry name specified
        try {
            new URL(archive + "!/res/none").openStream();
        } catch (FileNotFoundException e) {
            show(e.getMessage().equals("JAR entry res/none not found in " + file) + ""); // expect: true
        }
    }

    static void guesses() throws IOException {
        show(URLConnection.guessContentTypeFromName("PICTURE.GIF") + " "
             + URLConnection.guessContentTypeFromName("a.b/readme")); // expect: image/gif null
        InputStream xml = new BufferedInputStream(new ByteArrayInputStream("<?xml version='1.0'?>".getBytes()));
        InputStream code = new BufferedInputStream(new ByteArrayInputStream(new byte[] {(byte) 0xCA, (byte) 0xFE,
                                                                                         (byte) 0xBA, (byte) 0xBE}));
        show(URLConnection.guessContentTypeFromStream(xml) + " " + URLConnection.guessContentTypeFromStream(code)
             + " " + (char) xml.read()); // expect: application/xml application/java-vm <
    }

    static void network() throws Exception {
        show(new URISyntaxException("a b", "Illegal character in path", 1).getMessage() + " / "
             + new URISyntaxException("", "Expected scheme name").getMessage() + "|");
        // expect: Illegal character in path at index 1: a b / Expected scheme name: |
        InetAddress numeric = InetAddress.getByName("10.1.2.3");
        InetAddress local = InetAddress.getLocalHost();
        show(numeric + " " + numeric.getHostName() + " " + local + " " + local.isLoopbackAddress() + " "
             + numeric.equals(InetAddress.getByAddress(new byte[] {10, 1, 2, 3})));
        // expect: /10.1.2.3 10.1.2.3 localhost/127.0.0.1 true true
        String[] unknown = {"nowhere.invalid", "1.2.3.256", "1.2.3"};
        for (int i = 0; i < unknown.length; i++) {
            try {
                InetAddress.getByName(unknown[i]);
                show("found");
            } catch (UnknownHostException e) {
                show(e.getMessage());
            }
        }
        // expect: nowhere.invalid
        // expect: 1.2.3.256
        // expect: 1.2.3
        refusal(new Action() {
            public void run() throws Exception { new Socket("localhost", 80); }
        });
        // expect: java.net.SocketException: sockets are not supported
    }
}
