package org.xml.sax;

import java.io.IOException;

/** Chooses where an external entity is read from; null lets the parser open the system identifier itself. */
public interface EntityResolver {
    InputSource resolveEntity(String publicId, String systemId) throws SAXException, IOException;
}
