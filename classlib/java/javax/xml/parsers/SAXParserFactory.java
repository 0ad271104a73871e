package javax.xml.parsers;

import org.xml.sax.SAXException;
import org.xml.sax.SAXNotRecognizedException;
import org.xml.sax.SAXNotSupportedException;

/**
 * Makes SAX parsers. The factory is the class that the system property {@code javax.xml.parsers.SAXParserFactory} or
 * a service file of that name names; if neither does, the parsers are readers of the SAX driver that
 * {@code org.xml.sax.driver} names, for the class library holds no parser of its own.
 */
public abstract class SAXParserFactory {
    private boolean namespaceAware;
    private boolean validating;

    protected SAXParserFactory() {}

    public static SAXParserFactory newInstance() {
        SAXParserFactory named = (SAXParserFactory) Factories.named(SAXParserFactory.class);
        return named != null ? named : new DriverParserFactory();
    }

    public abstract SAXParser newSAXParser() throws ParserConfigurationException, SAXException;

    public void setNamespaceAware(boolean aware) { namespaceAware = aware; }

    public void setValidating(boolean validating) { this.validating = validating; }

    public boolean isNamespaceAware() { return namespaceAware; }

    public boolean isValidating() { return validating; }

    public abstract void setFeature(String name, boolean value)
            throws ParserConfigurationException, SAXNotRecognizedException, SAXNotSupportedException;

    public abstract boolean getFeature(String name)
            throws ParserConfigurationException, SAXNotRecognizedException, SAXNotSupportedException;
}
