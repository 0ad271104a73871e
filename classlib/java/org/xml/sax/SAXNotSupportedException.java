package org.xml.sax;

/** A feature or property that the reader knows but cannot take that value, or cannot now. */
public class SAXNotSupportedException extends SAXException {
    public SAXNotSupportedException() {}

    public SAXNotSupportedException(String message) { super(message); }
}
