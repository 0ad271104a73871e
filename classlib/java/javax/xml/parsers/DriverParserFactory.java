package javax.xml.parsers;

import java.util.HashMap;
import java.util.Iterator;
import java.util.Map;
import org.xml.sax.Parser;
import org.xml.sax.SAXException;
import org.xml.sax.SAXNotRecognizedException;
import org.xml.sax.SAXNotSupportedException;
import org.xml.sax.XMLReader;
import org.xml.sax.helpers.XMLReaderAdapter;
import org.xml.sax.helpers.XMLReaderFactory;

/** The factory that no provider was named for: its parsers are readers of the SAX driver. */
final class DriverParserFactory extends SAXParserFactory {
    private static final String NAMESPACES = "http://xml.org/sax/features/namespaces";
    private static final String VALIDATION = "http://xml.org/sax/features/validation";

    /** The features set on the factory, by name, as Booleans. */
    private final Map features = new HashMap();

    public SAXParser newSAXParser() throws ParserConfigurationException, SAXException {
        XMLReader reader = XMLReaderFactory.createXMLReader();
        try {
            reader.setFeature(NAMESPACES, isNamespaceAware());
            if (isValidating()) reader.setFeature(VALIDATION, true);
            for (Iterator named = features.entrySet().iterator(); named.hasNext();) {
                Map.Entry feature = (Map.Entry) named.next();
                reader.setFeature((String) feature.getKey(), ((Boolean) feature.getValue()).booleanValue());
            }
        } catch (SAXNotRecognizedException unknown) {
            throw new ParserConfigurationException(unknown.getMessage());
        } catch (SAXNotSupportedException refused) {
            throw new ParserConfigurationException(refused.getMessage());
        }
        return new DriverParser(reader, isNamespaceAware(), isValidating());
    }

    public void setFeature(String name, boolean value) { features.put(name, Boolean.valueOf(value)); }

    public boolean getFeature(String name) throws SAXNotRecognizedException {
        Boolean value = (Boolean) features.get(name);
        if (value == null) throw new SAXNotRecognizedException(name);
        return value.booleanValue();
    }

    private static final class DriverParser extends SAXParser {
        private final XMLReader reader;
        private final boolean namespaceAware;
        private final boolean validating;

        DriverParser(XMLReader reader, boolean namespaceAware, boolean validating) {
            this.reader = reader;
            this.namespaceAware = namespaceAware;
            this.validating = validating;
        }

        public Parser getParser() { return new XMLReaderAdapter(reader); }

        public XMLReader getXMLReader() { return reader; }

        public boolean isNamespaceAware() { return namespaceAware; }

        public boolean isValidating() { return validating; }

        public void setProperty(String name, Object value) throws SAXNotRecognizedException, SAXNotSupportedException {
            reader.setProperty(name, value);
        }

        public Object getProperty(String name) throws SAXNotRecognizedException, SAXNotSupportedException {
            return reader.getProperty(name);
        }
    }
}
