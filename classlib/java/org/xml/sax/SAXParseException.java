package org.xml.sax;

/** A fault in a document, with where it was found. */
public class SAXParseException extends SAXException {
    private final String publicId;
    private final String systemId;
    private final int lineNumber;
    private final int columnNumber;

    public SAXParseException(String message, Locator locator) { this(message, locator, null); }

    public SAXParseException(String message, Locator locator, Exception exception) {
        super(message, exception);
        publicId = locator == null ? null : locator.getPublicId();
        systemId = locator == null ? null : locator.getSystemId();
        lineNumber = locator == null ? -1 : locator.getLineNumber();
        columnNumber = locator == null ? -1 : locator.getColumnNumber();
    }

    public SAXParseException(String message, String publicId, String systemId, int lineNumber, int columnNumber) {
        this(message, publicId, systemId, lineNumber, columnNumber, null);
    }

    public SAXParseException(String message, String publicId, String systemId, int lineNumber, int columnNumber,
                             Exception exception) {
        super(message, exception);
        this.publicId = publicId;
        this.systemId = systemId;
        this.lineNumber = lineNumber;
        this.columnNumber = columnNumber;
    }

    public String getPublicId() { return publicId; }

    public String getSystemId() { return systemId; }

    public int getLineNumber() { return lineNumber; }

    public int getColumnNumber() { return columnNumber; }
}
