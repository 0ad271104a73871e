package org.w3c.dom;

/** Nodes by name: the attributes of an element, or the entities and notations of a document type. */
public interface NamedNodeMap {
    Node getNamedItem(String name);

    Node setNamedItem(Node arg) throws DOMException;

    Node removeNamedItem(String name) throws DOMException;

    Node item(int index);

    int getLength();

    Node getNamedItemNS(String namespaceURI, String localName);

    Node setNamedItemNS(Node arg) throws DOMException;

    Node removeNamedItemNS(String namespaceURI, String localName) throws DOMException;
}
