package org.xml.sax;

/** The first version's handler of every kind, which ignores what it is given but for fatal errors, which it throws. */
public class HandlerBase implements EntityResolver, DTDHandler, DocumentHandler, ErrorHandler {
    public InputSource resolveEntity(String publicId, String systemId) throws SAXException { return null; }

    public void notationDecl(String name, String publicId, String systemId) {}

    public void unparsedEntityDecl(String name, String publicId, String systemId, String notationName) {}

    public void setDocumentLocator(Locator locator) {}

    public void startDocument() throws SAXException {}

    public void endDocument() throws SAXException {}

    public void startElement(String name, AttributeList attributes) throws SAXException {}

    public void endElement(String name) throws SAXException {}

    public void characters(char[] chars, int start, int length) throws SAXException {}

    public void ignorableWhitespace(char[] chars, int start, int length) throws SAXException {}

    public void processingInstruction(String target, String data) throws SAXException {}

    public void warning(SAXParseException exception) throws SAXException {}

    public void error(SAXParseException exception) throws SAXException {}

    public void fatalError(SAXParseException exception) throws SAXException { throw exception; }
}
