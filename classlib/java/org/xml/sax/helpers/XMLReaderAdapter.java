package org.xml.sax.helpers;

import java.io.IOException;
import java.util.Locale;
import org.xml.sax.AttributeList;
import org.xml.sax.Attributes;
import org.xml.sax.ContentHandler;
import org.xml.sax.DTDHandler;
import org.xml.sax.DocumentHandler;
import org.xml.sax.EntityResolver;
import org.xml.sax.ErrorHandler;
import org.xml.sax.InputSource;
import org.xml.sax.Locator;
import org.xml.sax.Parser;
import org.xml.sax.SAXException;
import org.xml.sax.SAXNotSupportedException;
import org.xml.sax.XMLReader;

/**
 * A parser of the first version of the interface over a reader of the second: elements and attributes are given by
 * their qualified names, and namespace declarations are attributes like the others.
 */
public class XMLReaderAdapter implements Parser, ContentHandler {
    private static final String PREFIXES = "http://xml.org/sax/features/namespace-prefixes";

    private final XMLReader reader;
    private DocumentHandler documentHandler;
    private final QualifiedAttributes attributes = new QualifiedAttributes();

    public XMLReaderAdapter() throws SAXException { this(XMLReaderFactory.createXMLReader()); }

    public XMLReaderAdapter(XMLReader reader) {
        if (reader == null) throw new NullPointerException("XMLReader must not be null");
        this.reader = reader;
    }

    public void setLocale(Locale locale) throws SAXException {
        throw new SAXNotSupportedException("setLocale not supported");
    }

    public void setEntityResolver(EntityResolver resolver) { reader.setEntityResolver(resolver); }

    public void setDTDHandler(DTDHandler handler) { reader.setDTDHandler(handler); }

    public void setDocumentHandler(DocumentHandler handler) { documentHandler = handler; }

    public void setErrorHandler(ErrorHandler handler) { reader.setErrorHandler(handler); }

    public void parse(String systemId) throws IOException, SAXException { parse(new InputSource(systemId)); }

    public void parse(InputSource input) throws IOException, SAXException {
        try {
            reader.setFeature(PREFIXES, true);
        } catch (SAXException unsupported) {
            // Then the declarations of namespaces are missing from the attributes, but the parse is otherwise whole.
        }
        reader.setContentHandler(this);
        reader.parse(input);
    }

    public void setDocumentLocator(Locator locator) {
        if (documentHandler != null) documentHandler.setDocumentLocator(locator);
    }

    public void startDocument() throws SAXException {
        if (documentHandler != null) documentHandler.startDocument();
    }

    public void endDocument() throws SAXException {
        if (documentHandler != null) documentHandler.endDocument();
    }

    public void startPrefixMapping(String prefix, String uri) {}

    public void endPrefixMapping(String prefix) {}

    public void startElement(String uri, String localName, String qName, Attributes given) throws SAXException {
        if (documentHandler == null) return;
        attributes.given = given;
        documentHandler.startElement(qName, attributes);
    }

    public void endElement(String uri, String localName, String qName) throws SAXException {
        if (documentHandler != null) documentHandler.endElement(qName);
    }

    public void characters(char[] chars, int start, int length) throws SAXException {
        if (documentHandler != null) documentHandler.characters(chars, start, length);
    }

    public void ignorableWhitespace(char[] chars, int start, int length) throws SAXException {
        if (documentHandler != null) documentHandler.ignorableWhitespace(chars, start, length);
    }

    public void processingInstruction(String target, String data) throws SAXException {
        if (documentHandler != null) documentHandler.processingInstruction(target, data);
    }

    public void skippedEntity(String name) {}

    /** The attributes of the current element, by qualified name. */
    private static final class QualifiedAttributes implements AttributeList {
        Attributes given;

        public int getLength() { return given.getLength(); }

        public String getName(int index) { return given.getQName(index); }

        public String getType(int index) { return given.getType(index); }

        public String getValue(int index) { return given.getValue(index); }

        public String getType(String name) { return given.getType(name); }

        public String getValue(String name) { return given.getValue(name); }
    }
}
