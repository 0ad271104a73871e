package javax.xml.transform;

/** The input of a transformation, known by its system identifier. */
public interface Source {
    void setSystemId(String systemId);

    String getSystemId();
}
