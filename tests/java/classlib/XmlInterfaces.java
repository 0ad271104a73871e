import java.io.IOException;
import java.util.*;
import javax.xml.parsers.*;
import org.xml.sax.*;
import org.xml.sax.helpers.*;

/** The XML interfaces over a driver of our own: the factories' lookups, the SAX1 adapter, the filter, the faults. */
public class XmlInterfaces {
    /** A reader that gives the same small document whatever it is asked to parse. */
    public static class Driver implements XMLReader, Attributes {
        Map features = new TreeMap();
        ContentHandler content;
        ErrorHandler errors;
        EntityResolver entities;
        DTDHandler types;

        public boolean getFeature(String name) { return features.get(name) == Boolean.TRUE; }

        public void setFeature(String name, boolean value) throws SAXNotSupportedException {
            if (name.endsWith("validation") && value) throw new SAXNotSupportedException("no validation");
            features.put(name.substring(name.lastIndexOf('/') + 1), Boolean.valueOf(value));
        }

        public Object getProperty(String name) throws SAXNotRecognizedException {
            throw new SAXNotRecognizedException(name);
        }

        public void setProperty(String name, Object value) throws SAXNotRecognizedException {
            throw new SAXNotRecognizedException(name);
        }

        public void setEntityResolver(EntityResolver resolver) { entities = resolver; }

        public EntityResolver getEntityResolver() { return entities; }

        public void setDTDHandler(DTDHandler handler) { types = handler; }

        public DTDHandler getDTDHandler() { return types; }

        public void setContentHandler(ContentHandler handler) { content = handler; }

        public ContentHandler getContentHandler() { return content; }

        public void setErrorHandler(ErrorHandler handler) { errors = handler; }

        public ErrorHandler getErrorHandler() { return errors; }

        public void parse(String systemId) throws SAXException { parse(new InputSource(systemId)); }

        public void parse(InputSource input) throws SAXException {
            content.startDocument();
            content.startElement("urn:a", "item", "a:item", this);
            content.characters("text!".toCharArray(), 0, 4);
            content.endElement("urn:a", "item", "a:item");
            if (input.getSystemId().equals("broken")) {
                errors.fatalError(new SAXParseException("unclosed", null, input.getSystemId(), 3, 9));
            }
            content.endDocument();
        }

        // The one attribute of the one element: a:id="7".
        public int getLength() { return 1; }

        public String getURI(int index) { return "urn:a"; }

        public String getLocalName(int index) { return "id"; }

        public String getQName(int index) { return "a:id"; }

        public String getType(int index) { return "CDATA"; }

        public String getValue(int index) { return "7"; }

        public int getIndex(String uri, String localName) { return 0; }

        public int getIndex(String qName) { return 0; }

        public String getType(String uri, String localName) { return "CDATA"; }

        public String getType(String qName) { return "CDATA"; }

        public String getValue(String uri, String localName) { return "7"; }

        public String getValue(String qName) { return "7"; }
    }

    static StringBuffer seen = new StringBuffer();

    static class Recorder extends DefaultHandler {
        public void startElement(String uri, String localName, String qName, Attributes attributes) {
            seen.append("<" + uri + " " + localName + " " + qName + " " + attributes.getQName(0) + "="
                        + attributes.getValue(0) + ">");
        }

        public void characters(char[] chars, int start, int length) { seen.append(new String(chars, start, length)); }

        public void endElement(String uri, String localName, String qName) { seen.append("</" + qName + ">"); }

        public void endDocument() { seen.append(" end"); }
    }

    static void show() {
        System.out.println(seen);
        seen.setLength(0);
    }

    public static void main(String[] args) throws Exception {
        try {
            XMLReaderFactory.createXMLReader();
        } catch (SAXException noDriver) {
            System.out.println(noDriver.getMessage());
            // expect: Can't create default XMLReader; is system property org.xml.sax.driver set?
        }
        try {
            DocumentBuilderFactory.newInstance();
        } catch (FactoryConfigurationError noTrees) {
            String message = noTrees.getMessage();
            System.out.println(message.startsWith("Provider for javax.xml.parsers.DocumentBuilderFactory cannot be"));
            // expect: true
        }
        System.setProperty("org.xml.sax.driver", "XmlInterfaces$Driver");

        // The platform's factory makes parsers of the driver, set up as it was asked.
        SAXParserFactory factory = SAXParserFactory.newInstance();
        factory.setNamespaceAware(true);
        SAXParser parser = factory.newSAXParser();
        System.out.println(((Driver) parser.getXMLReader()).features + " " + parser.isNamespaceAware());
        // expect: {namespaces=true} true
        parser.parse(new InputSource("doc"), new Recorder());
        show(); // expect: <urn:a item a:item a:id=7>text</a:item> end
        try {
            parser.parse(new InputSource("broken"), new Recorder());
        } catch (SAXParseException broken) {
            System.out.println(broken.getMessage() + " at " + broken.getSystemId() + ":" + broken.getLineNumber() + ":"
                               + broken.getColumnNumber() + " after " + seen);
                               // expect: unclosed at broken:3:9 after <urn:a item a:item a:id=7>text</a:item>
            seen.setLength(0);
        }
        factory.setValidating(true);
        try {
            factory.newSAXParser();
        } catch (ParserConfigurationException refused) {
            System.out.println(refused.getMessage()); // expect: no validation
        }

        // The first version of the interface sees qualified names only.
        Parser first = new XMLReaderAdapter(new Driver());
        first.setDocumentHandler(new HandlerBase() {
            public void startElement(String name, AttributeList attributes) {
                seen.append(name + " " + attributes.getLength() + " " + attributes.getName(0) + "="
                            + attributes.getValue("a:id"));
            }

            public void characters(char[] chars, int start, int length) {
                seen.append(" " + new String(chars, start, length));
            }
        });
        first.parse("doc");
        show(); // expect: a:item 1 a:id=7 text

        // A filter passes everything on, but what it overrides.
        XMLFilterImpl shouting = new XMLFilterImpl(new Driver()) {
            public void characters(char[] chars, int start, int length) throws SAXException {
                super.characters(new String(chars, start, length).toUpperCase().toCharArray(), 0, length);
            }
        };
        shouting.setContentHandler(new Recorder());
        shouting.parse("doc");
        show(); // expect: <urn:a item a:item a:id=7>TEXT</a:item> end
        try {
            new XMLFilterImpl().getFeature("http://xml.org/sax/features/namespaces");
        } catch (SAXNotRecognizedException orphan) {
            System.out.println(orphan.getMessage()); // expect: Feature: http://xml.org/sax/features/namespaces
        }

        System.setProperty("javax.xml.parsers.SAXParserFactory", "NoSuchFactory");
        try {
            SAXParserFactory.newInstance();
        } catch (FactoryConfigurationError missing) {
            System.out.println(missing.getMessage() + " " + missing.getException().getClass().getName());
            // expect: Provider NoSuchFactory not found java.lang.ClassNotFoundException
        }

        SAXException wrapped = new SAXException(new IOException("disk full"));
        String said = new SAXException("said", wrapped).getMessage();
        System.out.println(wrapped.getMessage() + " | " + wrapped + " | " + said);
        // expect: disk full | java.io.IOException: disk full | said

        javax.xml.transform.stream.StreamSource stream =
            new javax.xml.transform.stream.StreamSource(new java.io.StringReader("<a/>"), "urn:doc");
        stream.setPublicId("-//public");
        InputSource input = javax.xml.transform.sax.SAXSource.sourceToInputSource(stream);
        System.out.println(input.getSystemId() + " " + input.getPublicId() + " " + (input.getCharacterStream() != null)); // expect: urn:doc -//public true
        // Windows puts the drive's letter first: file:///Z:/data/in.xml.
        String fileId = new javax.xml.transform.stream.StreamSource(new java.io.File("/data/in.xml")).getSystemId();
        System.out.println(fileId.startsWith("file:///") + " " + fileId.endsWith("/data/in.xml") + " " + (fileId.indexOf('\\') < 0)); // expect: true true true
        System.out.println(javax.xml.transform.sax.SAXSource.sourceToInputSource(new javax.xml.transform.Source() {
            public void setSystemId(String id) {}

            public String getSystemId() { return "urn:other"; }
        })); // expect: null

        AttributesImpl attributes = new AttributesImpl();
        attributes.addAttribute("urn:a", "id", "a:id", "ID", "7");
        attributes.addAttribute("", "name", "name", "CDATA", "box");
        attributes.setValue(1, "crate");
        System.out.println(attributes.getLength() + " " + attributes.getValue("urn:a", "id") + " " + attributes.getIndex("name") + " " + attributes.getValue("name")); // expect: 2 7 1 crate
        attributes.removeAttribute(0);
        System.out.println(attributes.getLength() + " " + attributes.getQName(0) + " " + attributes.getValue("a:id") + " " + new AttributesImpl(attributes).getType(0)); // expect: 1 name null CDATA
        try {
            attributes.setValue(3, "x");
        } catch (ArrayIndexOutOfBoundsException e) {
            System.out.println(e.getMessage()); // expect: Attempt to modify attribute at illegal index: 3
        }

        NamespaceSupport namespaces = new NamespaceSupport();
        namespaces.pushContext();
        namespaces.declarePrefix("", "urn:default");
        namespaces.declarePrefix("p", "urn:p");
        namespaces.pushContext();
        namespaces.declarePrefix("p", "urn:inner");
        String[] parts = namespaces.processName("p:item", new String[3], false);
        String[] plain = namespaces.processName("plain", new String[3], true);
        System.out.println(parts[0] + " " + parts[1] + " " + parts[2] + " | " + plain[0].length() + " " + namespaces.getURI("")); // expect: urn:inner item p:item | 0 urn:default
        System.out.println(namespaces.processName("q:item", new String[3], false) + " " + namespaces.getURI("xml") + " " + namespaces.declarePrefix("xmlns", "urn:x")); // expect: null http://www.w3.org/XML/1998/namespace false
        namespaces.popContext();
        System.out.println(namespaces.getURI("p") + " " + namespaces.getPrefix("urn:p") + " " + Collections.list(namespaces.getDeclaredPrefixes()).size()); // expect: urn:p p 2

        LocatorImpl locator = new LocatorImpl();
        locator.setSystemId("urn:doc");
        locator.setLineNumber(4);
        LocatorImpl copy = new LocatorImpl(locator);
        locator.setLineNumber(5);
        System.out.println(copy.getSystemId() + " " + copy.getLineNumber()); // expect: urn:doc 4
    }
}
