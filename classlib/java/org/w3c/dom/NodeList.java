package org.w3c.dom;

/** An ordered list of nodes, which may change as the tree does. */
public interface NodeList {
    Node item(int index);

    int getLength();
}
