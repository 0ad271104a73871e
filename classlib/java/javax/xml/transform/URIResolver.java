package javax.xml.transform;

/** Turns the URI of an included or imported stylesheet or document into a source; null leaves it to the processor. */
public interface URIResolver {
    Source resolve(String href, String base) throws TransformerException;
}
