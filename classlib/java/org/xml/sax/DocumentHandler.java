package org.xml.sax;

/** The first version's receiver of a document's content, without namespaces. */
public interface DocumentHandler {
    void setDocumentLocator(Locator locator);

    void startDocument() throws SAXException;

    void endDocument() throws SAXException;

    void startElement(String name, AttributeList attributes) throws SAXException;

    void endElement(String name) throws SAXException;

    void characters(char[] chars, int start, int length) throws SAXException;

    void ignorableWhitespace(char[] chars, int start, int length) throws SAXException;

    void processingInstruction(String target, String data) throws SAXException;
}
