package org.w3c.dom;

/** A whole document: the root of its tree, and the maker of its nodes. */
public interface Document extends Node {
    DocumentType getDoctype();

    DOMImplementation getImplementation();

    Element getDocumentElement();

    Element createElement(String tagName) throws DOMException;

    DocumentFragment createDocumentFragment();

    Text createTextNode(String data);

    Comment createComment(String data);

    CDATASection createCDATASection(String data) throws DOMException;

    ProcessingInstruction createProcessingInstruction(String target, String data) throws DOMException;

    Attr createAttribute(String name) throws DOMException;

    EntityReference createEntityReference(String name) throws DOMException;

    NodeList getElementsByTagName(String tagname);

    Node importNode(Node importedNode, boolean deep) throws DOMException;

    Element createElementNS(String namespaceURI, String qualifiedName) throws DOMException;

    Attr createAttributeNS(String namespaceURI, String qualifiedName) throws DOMException;

    NodeList getElementsByTagNameNS(String namespaceURI, String localName);

    Element getElementById(String elementId);
}
