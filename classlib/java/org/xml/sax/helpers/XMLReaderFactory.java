package org.xml.sax.helpers;

import org.xml.sax.SAXException;
import org.xml.sax.XMLReader;
import sun.misc.ServiceProviders;

/**
 * Makes readers of the driver class that the system property {@code org.xml.sax.driver} names, or else that a
 * {@code META-INF/services/org.xml.sax.driver} file on the class path names. The class library has no driver of its
 * own.
 */
public final class XMLReaderFactory {
    static final String DRIVER = "org.xml.sax.driver";

    private XMLReaderFactory() {}

    public static XMLReader createXMLReader() throws SAXException {
        String name = ServiceProviders.named(DRIVER);
        if (name == null) {
            throw new SAXException("Can't create default XMLReader; is system property " + DRIVER + " set?");
        }
        return createXMLReader(name);
    }

    public static XMLReader createXMLReader(String className) throws SAXException {
        try {
            return (XMLReader) ServiceProviders.instance(className);
        } catch (ClassCastException notAReader) {
            throw new SAXException("SAX2 driver class " + className + " does not implement XMLReader", notAReader);
        } catch (Exception failed) {
            throw new SAXException("SAX2 driver class " + className + " cannot be made", failed);
        }
    }
}
