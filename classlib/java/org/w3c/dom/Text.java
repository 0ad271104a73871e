package org.w3c.dom;

/** The text of an element or attribute. */
public interface Text extends CharacterData {
    Text splitText(int offset) throws DOMException;
}
