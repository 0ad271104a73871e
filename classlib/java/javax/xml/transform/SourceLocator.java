package javax.xml.transform;

/** Where in a source a fault of a transformation lies; lines and columns count from 1, and -1 is unknown. */
public interface SourceLocator {
    String getPublicId();

    String getSystemId();

    int getLineNumber();

    int getColumnNumber();
}
