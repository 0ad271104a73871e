package org.xml.sax;

/** Receives the warnings, errors and fatal errors of a parse. */
public interface ErrorHandler {
    void warning(SAXParseException exception) throws SAXException;

    void error(SAXParseException exception) throws SAXException;

    void fatalError(SAXParseException exception) throws SAXException;
}
