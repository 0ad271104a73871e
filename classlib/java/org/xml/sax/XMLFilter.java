package org.xml.sax;

/** A reader that takes its events from another reader, its parent. */
public interface XMLFilter extends XMLReader {
    void setParent(XMLReader parent);

    XMLReader getParent();
}
