package java.net;

/** A text is not a URL. */
public class MalformedURLException extends java.io.IOException {
    public MalformedURLException() {}

    public MalformedURLException(String message) { super(message); }
}
