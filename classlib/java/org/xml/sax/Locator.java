package org.xml.sax;

/** Where in which entity the parser is; lines and columns count from 1, and -1 is unknown. */
public interface Locator {
    String getPublicId();

    String getSystemId();

    int getLineNumber();

    int getColumnNumber();
}
