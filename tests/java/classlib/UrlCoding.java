import java.io.*;
import java.net.*;

/** Form encoding both ways, and what an http URL opens where no socket can be made. */
public class UrlCoding {
    public static void main(String[] args) throws Exception {
        System.out.println(URLEncoder.encode("a b&c=d/é~*._-", "UTF-8")); // expect: a+b%26c%3Dd%2F%C3%A9%7E*._-
        System.out.println(URLEncoder.encode("é", "ISO-8859-1")); // expect: %E9
        System.out.println(URLDecoder.decode("a+b%26c%3dd%2F%C3%A9%7e*._-", "UTF-8")); // expect: a b&c=d/é~*._-
        System.out.println(URLDecoder.decode("%E9t%E9", "ISO-8859-1")); // expect: été
        String[] bad = {"100%", "%4", "%zz", "%-1"};
        for (int i = 0; i < bad.length; i++) {
            try {
                URLDecoder.decode(bad[i], "UTF-8");
            } catch (IllegalArgumentException e) {
                System.out.println(e.getMessage());
            }
        }
        // expect: URLDecoder: Incomplete trailing escape (%) pattern
        // expect: URLDecoder: Incomplete trailing escape (%) pattern
        // expect: URLDecoder: Illegal hex characters in escape (%) pattern - For input string: "zz"
        // expect: URLDecoder: Illegal hex characters in escape (%) pattern - For input string: "-1"
        try {
            URLEncoder.encode("x", "NO-SUCH-ENCODING");
        } catch (UnsupportedEncodingException e) {
            System.out.println("unsupported " + e.getMessage()); // expect: unsupported NO-SUCH-ENCODING
        }

        URLConnection opened = new URL("http://localhost:8080/index.html").openConnection();
        HttpURLConnection http = (HttpURLConnection) opened;
        System.out.println(http.getRequestMethod() + " " + http.getInstanceFollowRedirects() + " " + HttpURLConnection.HTTP_NOT_FOUND); // expect: GET true 404
        http.setRequestMethod("POST");
        try {
            http.setRequestMethod("FETCH");
        } catch (ProtocolException e) {
            System.out.println(e.getMessage()); // expect: Invalid HTTP method: FETCH
        }
        try {
            http.getResponseCode();
        } catch (SocketException e) {
            System.out.println(e.getMessage()); // expect: sockets are not supported
        }
        System.out.println(http.getRequestMethod() + " " + (http.getErrorStream() == null)); // expect: POST true
    }
}
