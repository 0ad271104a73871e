package org.w3c.dom;

/** An entity that a document type declares. */
public interface Entity extends Node {
    String getPublicId();

    String getSystemId();

    String getNotationName();
}
