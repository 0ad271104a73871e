package javax.xml.parsers;

/** A parser with the features that were asked for cannot be made. */
public class ParserConfigurationException extends Exception {
    public ParserConfigurationException() {}

    public ParserConfigurationException(String message) { super(message); }
}
