import java.io.*;
import java.net.*;

/** References parsed, made from components, normalised, resolved and relativised, compared, and turned into files. */
public class Uris {
    static String parts(URI u) {
        return u.getScheme() + " " + u.getRawSchemeSpecificPart() + " " + u.getRawAuthority() + " " + u.getRawUserInfo()
            + " " + u.getHost() + " " + u.getPort() + " " + u.getRawPath() + " " + u.getRawQuery() + " "
            + u.getRawFragment() + (u.isOpaque() ? " opaque" : "");
    }

    public static void main(String[] args) throws Exception {
        String[] good = {
            "http://user:pw@Example.com:8080/a/b%20c?q=1&r#frag",
            "mailto:someone@example.com",
            "urn:isbn:096139210x",
            "file:///etc/hosts",
            "../docs/index.html#top",
            "",
            "//reg_name/x",
            "http://[::1]:80/",
            "news:comp.lang.java",
            "/p/é?ä",
        };
        for (int i = 0; i < good.length; i++) System.out.println(parts(new URI(good[i])));
        // expect: http //user:pw@Example.com:8080/a/b%20c?q=1&r user:pw@Example.com:8080 user:pw Example.com 8080 /a/b%20c q=1&r frag
        // expect: mailto someone@example.com null null null -1 null null null opaque
        // expect: urn isbn:096139210x null null null -1 null null null opaque
        // expect: file ///etc/hosts null null null -1 /etc/hosts null null
        // expect: null ../docs/index.html null null null -1 ../docs/index.html null top
        // expect: null  null null null -1  null null
        // expect: null //reg_name/x reg_name null null -1 /x null null
        // expect: http //[::1]:80/ [::1]:80 null [::1] 80 / null null
        // expect: news comp.lang.java null null null -1 null null null opaque
        // expect: null /p/é?ä null null null -1 /p/é ä null
        URI coded = new URI("http://h/a%20b/%C3%A9?x%3Dy#f%23");
        System.out.println(coded.getPath() + " " + coded.getQuery() + " " + coded.getFragment() + " " + coded.getSchemeSpecificPart());
        // expect: /a b/é x=y f# //h/a b/é?x=y

        String[] bad = {":x", "1a:b", "http:", "http://", "a b", "http://h/%zz", "http://h/?a b", "http://h/#a#b",
                        "mailto:a b", "http://[::1/", "//a b/"};
        for (int i = 0; i < bad.length; i++) {
            try {
                new URI(bad[i]);
                System.out.println("parsed " + bad[i]);
            } catch (URISyntaxException e) {
                System.out.println(e.getMessage() + " | " + e.getIndex());
            }
        }
        // expect: Expected scheme name at index 0: :x | 0
        // expect: Illegal character in scheme name at index 0: 1a:b | 0
        // expect: Expected scheme-specific part at index 5: http: | 5
        // expect: Expected authority at index 7: http:// | 7
        // expect: Illegal character in path at index 1: a b | 1
        // expect: Malformed escape pair at index 9: http://h/%zz | 9
        // expect: Illegal character in query at index 11: http://h/?a b | 11
        // expect: Illegal character in fragment at index 11: http://h/#a#b | 11
        // expect: Illegal character in opaque part at index 8: mailto:a b | 8
        // expect: Expected closing bracket for IPv6 address at index 11: http://[::1/ | 11
        // expect: Illegal character in authority at index 3: //a b/ | 3
        try {
            URI.create("a b");
        } catch (IllegalArgumentException e) {
            System.out.println(e.getMessage() + " | " + (e.getCause() instanceof URISyntaxException)); // expect: Illegal character in path at index 1: a b | true
        }
        try {
            new URI("http://a_b:80/").parseServerAuthority();
        } catch (URISyntaxException e) {
            System.out.println(e.getMessage()); // expect: Illegal character in hostname at index 8: http://a_b:80/
        }

        // The constructors of many arguments quote what a component may not hold, "%" always.
        System.out.println(new URI("http", "u s", "host", 8080, "/a b/ü", "x=1 2&%", "f g")); // expect: http://u%20s@host:8080/a%20b/ü?x=1%202&%25#f%20g
        System.out.println(new URI("file", null, "/tmp/50% off", null)); // expect: file:/tmp/50%25%20off
        System.out.println(new URI("mailto", "a b@c", null)); // expect: mailto:a%20b@c
        System.out.println(new URI("http", "reg name", "/p", "q", null)); // expect: http://reg%20name/p?q
        System.out.println(new URI(null, null, "x:y", null)); // expect: x:y
        System.out.println(new URI("http", null, "::1", 80, "/", null, null)); // expect: http://[::1]:80/
        try {
            new URI("http", "h", "rel", null);
        } catch (URISyntaxException e) {
            System.out.println(e.getMessage()); // expect: Relative path in absolute URI: http://hrel
        }
        System.out.println(new URI("http://h/ä b".replace(' ', '+')).toASCIIString()); // expect: http://h/%C3%A4+b

        String[][] normal = {
            {"a/./b/../c", "a/c"}, {"/a/b/../../../c", "/../c"}, {"a/..", ""}, {"a/b/.", "a/b/"},
            {"../x/../y", "../y"}, {"x/../c:d", "./c:d"}, {"http://h/a//b/./c/..", "http://h/a/b/"},
            {"mailto:x/../y", "mailto:x/../y"},
        };
        for (int i = 0; i < normal.length; i++) check("normalize " + normal[i][0], new URI(normal[i][0]).normalize().toString(), normal[i][1]);

        // RFC 2396, appendix C, as this class reads it: a ".." above the root stays.
        URI base = new URI("http://a/b/c/d;p?q");
        String[][] resolved = {
            {"g:h", "g:h"}, {"g", "http://a/b/c/g"}, {"./g", "http://a/b/c/g"}, {"g/", "http://a/b/c/g/"},
            {"/g", "http://a/g"}, {"//g", "http://g"}, {"?y", "http://a/b/c/?y"}, {"g?y", "http://a/b/c/g?y"},
            {"#s", "http://a/b/c/d;p?q#s"}, {"g#s", "http://a/b/c/g#s"}, {"..", "http://a/b/"},
            {"../g", "http://a/b/g"}, {"../../g", "http://a/g"}, {"../../../g", "http://a/../g"},
            {"g;x=1/../y", "http://a/b/c/y"}, {"", "http://a/b/c/"},
        };
        for (int i = 0; i < resolved.length; i++) check("resolve " + resolved[i][0], base.resolve(resolved[i][0]).toString(), resolved[i][1]);
        System.out.println(new URI("mailto:x").resolve("y") + " " + base.resolve(URI.create("urn:a"))); // expect: y urn:a

        URI dir = URI.create("http://a/b/");
        String[][] relative = {
            {"http://a/b/c/d?q#f", "c/d?q#f"}, {"http://a/b/", ""}, {"http://a/x", "http://a/x"},
            {"HTTP://a/b/c", "c"}, {"http://other/b/c", "http://other/b/c"}, {"mailto:x", "mailto:x"},
        };
        for (int i = 0; i < relative.length; i++) check("relativize " + relative[i][0], dir.relativize(URI.create(relative[i][0])).toString(), relative[i][1]);

        String[][] same = {
            {"HTTP://Host/a%2fb", "http://host/a%2Fb"}, {"mailto:A", "MAILTO:A"}, {"//reg_x/p", "//reg_x/p"},
        };
        for (int i = 0; i < same.length; i++) {
            URI a = URI.create(same[i][0]), b = URI.create(same[i][1]);
            System.out.println(a.equals(b) + " " + (a.hashCode() == b.hashCode()) + " " + a.compareTo(b));
        }
        // expect: true true 0
        // expect: true true 0
        // expect: true true 0
        String[][] differ = {
            {"http://h/a", "http://h/A"}, {"mailto:a", "mailto:A"}, {"http://h/a#x", "http://h/a"},
            {"a", "http:a"}, {"http:/a", "http:a"}, {"http://h:1/", "http://h:2/"},
        };
        for (int i = 0; i < differ.length; i++) {
            URI a = URI.create(differ[i][0]), b = URI.create(differ[i][1]);
            System.out.println(a.equals(b) + " " + sign(a.compareTo(b)) + " " + sign(b.compareTo(a)));
        }
        // expect: false 1 -1
        // expect: false 1 -1
        // expect: false 1 -1
        // expect: false -1 1
        // expect: false -1 1
        // expect: false -1 1

        URL url = URI.create("file:/tmp/x%20y#r").toURL();
        System.out.println(url + " " + url.getProtocol() + " " + url.getRef()); // expect: file:/tmp/x%20y#r file r
        try {
            URI.create("x/y").toURL();
        } catch (IllegalArgumentException e) {
            System.out.println(e.getMessage()); // expect: URI is not absolute
        }
        try {
            URI.create("zz:/y").toURL();
        } catch (MalformedURLException e) {
            System.out.println("malformed"); // expect: malformed
        }

        ByteArrayOutputStream bytes = new ByteArrayOutputStream();
        ObjectOutputStream out = new ObjectOutputStream(bytes);
        out.writeObject(URI.create("http://u@h:9/p?q#f"));
        out.close();
        URI back = (URI) new ObjectInputStream(new ByteArrayInputStream(bytes.toByteArray())).readObject();
        System.out.println(parts(back)); // expect: http //u@h:9/p?q u@h:9 u h 9 /p q f

        File made = File.createTempFile("uri test ", ".tmp");
        try {
            URI fileUri = made.toURI();
            System.out.println(fileUri.getScheme() + " " + fileUri.getPath().endsWith("/" + made.getName()) + " " + (fileUri.getRawPath().indexOf("uri%20test%20") > 0)); // expect: file true true
            System.out.println(new File(fileUri).equals(made.getAbsoluteFile())); // expect: true
            File directory = made.getAbsoluteFile().getParentFile();
            System.out.println(directory.toURI().getPath().endsWith("/") + " " + new File(directory.toURI()).equals(directory)); // expect: true true
        } finally {
            made.delete();
        }
        String[] notFiles = {"x", "mailto:a", "http:/a", "file://h/a", "file:/a#f", "file:/a?q", "file:#f"};
        for (int i = 0; i < notFiles.length; i++) {
            try {
                new File(new URI(notFiles[i]));
                System.out.println("made " + notFiles[i]);
            } catch (IllegalArgumentException e) {
                System.out.println(e.getMessage());
            } catch (URISyntaxException e) {
                System.out.println(e.getMessage());
            }
        }
        // expect: URI is not absolute
        // expect: URI is not hierarchical
        // expect: URI scheme is not "file"
        // expect: URI has an authority component
        // expect: URI has a fragment component
        // expect: URI has a query component
        // expect: Expected scheme-specific part at index 5: file:#f
    }

    static int sign(int n) { return n < 0 ? -1 : n > 0 ? 1 : 0; }

    static void check(String what, String got, String expected) {
        if (!got.equals(expected)) System.out.println(what + ": " + got + " where " + expected + " was expected");
    }
}
