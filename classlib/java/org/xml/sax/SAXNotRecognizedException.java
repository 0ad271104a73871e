package org.xml.sax;

/** A feature or property whose name the reader does not know. */
public class SAXNotRecognizedException extends SAXException {
    public SAXNotRecognizedException() {}

    public SAXNotRecognizedException(String message) { super(message); }
}
