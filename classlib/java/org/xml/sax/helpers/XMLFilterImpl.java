package org.xml.sax.helpers;

import java.io.IOException;
import org.xml.sax.Attributes;
import org.xml.sax.ContentHandler;
import org.xml.sax.DTDHandler;
import org.xml.sax.EntityResolver;
import org.xml.sax.ErrorHandler;
import org.xml.sax.InputSource;
import org.xml.sax.Locator;
import org.xml.sax.SAXException;
import org.xml.sax.SAXNotRecognizedException;
import org.xml.sax.SAXNotSupportedException;
import org.xml.sax.SAXParseException;
import org.xml.sax.XMLFilter;
import org.xml.sax.XMLReader;

/**
 * A filter that passes everything on unchanged: requests to its parent, and the parent's events to its own handlers.
 * Subclasses override the events that they change.
 */
public class XMLFilterImpl implements XMLFilter, EntityResolver, DTDHandler, ContentHandler, ErrorHandler {
    private XMLReader parent;
    private EntityResolver entityResolver;
    private DTDHandler dtdHandler;
    private ContentHandler contentHandler;
    private ErrorHandler errorHandler;

    public XMLFilterImpl() {}

    public XMLFilterImpl(XMLReader parent) { setParent(parent); }

    public void setParent(XMLReader parent) { this.parent = parent; }

    public XMLReader getParent() { return parent; }

    private XMLReader requireParent(String name) throws SAXNotRecognizedException {
        if (parent == null) throw new SAXNotRecognizedException(name);
        return parent;
    }

    public void setFeature(String name, boolean value) throws SAXNotRecognizedException, SAXNotSupportedException {
        requireParent("Feature: " + name).setFeature(name, value);
    }

    public boolean getFeature(String name) throws SAXNotRecognizedException, SAXNotSupportedException {
        return requireParent("Feature: " + name).getFeature(name);
    }

    public void setProperty(String name, Object value) throws SAXNotRecognizedException, SAXNotSupportedException {
        requireParent("Property: " + name).setProperty(name, value);
    }

    public Object getProperty(String name) throws SAXNotRecognizedException, SAXNotSupportedException {
        return requireParent("Property: " + name).getProperty(name);
    }

    public void setEntityResolver(EntityResolver resolver) { entityResolver = resolver; }

    public EntityResolver getEntityResolver() { return entityResolver; }

    public void setDTDHandler(DTDHandler handler) { dtdHandler = handler; }

    public DTDHandler getDTDHandler() { return dtdHandler; }

    public void setContentHandler(ContentHandler handler) { contentHandler = handler; }

    public ContentHandler getContentHandler() { return contentHandler; }

    public void setErrorHandler(ErrorHandler handler) { errorHandler = handler; }

    public ErrorHandler getErrorHandler() { return errorHandler; }

    public void parse(InputSource input) throws SAXException, IOException {
        setUpParse();
        parent.parse(input);
    }

    public void parse(String systemId) throws SAXException, IOException { parse(new InputSource(systemId)); }

    /** Puts this filter between the parent and the handlers. */
    private void setUpParse() {
        if (parent == null) throw new NullPointerException("No parent for filter");
        parent.setEntityResolver(this);
        parent.setDTDHandler(this);
        parent.setContentHandler(this);
        parent.setErrorHandler(this);
    }

    public InputSource resolveEntity(String publicId, String systemId) throws SAXException, IOException {
        return entityResolver == null ? null : entityResolver.resolveEntity(publicId, systemId);
    }

    public void notationDecl(String name, String publicId, String systemId) throws SAXException {
        if (dtdHandler != null) dtdHandler.notationDecl(name, publicId, systemId);
    }

    public void unparsedEntityDecl(String name, String publicId, String systemId, String notationName)
            throws SAXException {
        if (dtdHandler != null) dtdHandler.unparsedEntityDecl(name, publicId, systemId, notationName);
    }

    public void setDocumentLocator(Locator locator) {
        if (contentHandler != null) contentHandler.setDocumentLocator(locator);
    }

    public void startDocument() throws SAXException {
        if (contentHandler != null) contentHandler.startDocument();
    }

    public void endDocument() throws SAXException {
        if (contentHandler != null) contentHandler.endDocument();
    }

    public void startPrefixMapping(String prefix, String uri) throws SAXException {
        if (contentHandler != null) contentHandler.startPrefixMapping(prefix, uri);
    }

    public void endPrefixMapping(String prefix) throws SAXException {
        if (contentHandler != null) contentHandler.endPrefixMapping(prefix);
    }

    public void startElement(String uri, String localName, String qName, Attributes attributes) throws SAXException {
        if (contentHandler != null) contentHandler.startElement(uri, localName, qName, attributes);
    }

    public void endElement(String uri, String localName, String qName) throws SAXException {
        if (contentHandler != null) contentHandler.endElement(uri, localName, qName);
    }

    public void characters(char[] chars, int start, int length) throws SAXException {
        if (contentHandler != null) contentHandler.characters(chars, start, length);
    }

    public void ignorableWhitespace(char[] chars, int start, int length) throws SAXException {
        if (contentHandler != null) contentHandler.ignorableWhitespace(chars, start, length);
    }

    public void processingInstruction(String target, String data) throws SAXException {
        if (contentHandler != null) contentHandler.processingInstruction(target, data);
    }

    public void skippedEntity(String name) throws SAXException {
        if (contentHandler != null) contentHandler.skippedEntity(name);
    }

    public void warning(SAXParseException exception) throws SAXException {
        if (errorHandler != null) errorHandler.warning(exception);
    }

    public void error(SAXParseException exception) throws SAXException {
        if (errorHandler != null) errorHandler.error(exception);
    }

    public void fatalError(SAXParseException exception) throws SAXException {
        if (errorHandler != null) errorHandler.fatalError(exception);
    }
}
