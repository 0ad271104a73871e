package javax.xml.parsers;

/**
 * Makes parsers that build document trees. The factory is the class that the system property
 * {@code javax.xml.parsers.DocumentBuilderFactory} or a service file of that name names: the class library has no
 * document model of its own.
 */
public abstract class DocumentBuilderFactory {
    private boolean validating;
    private boolean namespaceAware;
    private boolean ignoringElementContentWhitespace;
    private boolean expandEntityReferences = true;
    private boolean ignoringComments;
    private boolean coalescing;

    protected DocumentBuilderFactory() {}

    public static DocumentBuilderFactory newInstance() {
        DocumentBuilderFactory named = (DocumentBuilderFactory) Factories.named(DocumentBuilderFactory.class);
        if (named != null) return named;
        throw new FactoryConfigurationError("Provider for " + DocumentBuilderFactory.class.getName()
                                            + " cannot be found: the class library builds no document trees");
    }

    public abstract DocumentBuilder newDocumentBuilder() throws ParserConfigurationException;

    public void setNamespaceAware(boolean aware) { namespaceAware = aware; }

    public void setValidating(boolean validating) { this.validating = validating; }

    public void setIgnoringElementContentWhitespace(boolean whitespace) {
        ignoringElementContentWhitespace = whitespace;
    }

    public void setExpandEntityReferences(boolean expand) { expandEntityReferences = expand; }

    public void setIgnoringComments(boolean ignore) { ignoringComments = ignore; }

    public void setCoalescing(boolean coalescing) { this.coalescing = coalescing; }

    public boolean isNamespaceAware() { return namespaceAware; }

    public boolean isValidating() { return validating; }

    public boolean isIgnoringElementContentWhitespace() { return ignoringElementContentWhitespace; }

    public boolean isExpandEntityReferences() { return expandEntityReferences; }

    public boolean isIgnoringComments() { return ignoringComments; }

    public boolean isCoalescing() { return coalescing; }

    public abstract void setAttribute(String name, Object value) throws IllegalArgumentException;

    public abstract Object getAttribute(String name) throws IllegalArgumentException;
}
