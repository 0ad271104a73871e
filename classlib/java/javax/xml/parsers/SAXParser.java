package javax.xml.parsers;

import java.io.File;
import java.io.IOException;
import java.io.InputStream;
import org.xml.sax.HandlerBase;
import org.xml.sax.InputSource;
import org.xml.sax.Parser;
import org.xml.sax.SAXException;
import org.xml.sax.SAXNotRecognizedException;
import org.xml.sax.SAXNotSupportedException;
import org.xml.sax.XMLReader;
import org.xml.sax.helpers.DefaultHandler;

/** A SAX parser made by a {@link SAXParserFactory}: it parses documents into the events of a handler. */
public abstract class SAXParser {
    protected SAXParser() {}

    public void parse(InputStream in, HandlerBase handler) throws SAXException, IOException {
        parse(sourceOf(in, null), handler);
    }

    public void parse(InputStream in, HandlerBase handler, String systemId) throws SAXException, IOException {
        parse(sourceOf(in, systemId), handler);
    }

    public void parse(String uri, HandlerBase handler) throws SAXException, IOException {
        parse(sourceOf(uri), handler);
    }

    public void parse(File file, HandlerBase handler) throws SAXException, IOException {
        parse(sourceOf(file), handler);
    }

    public void parse(InputSource source, HandlerBase handler) throws SAXException, IOException {
        if (source == null) throw new IllegalArgumentException("InputSource cannot be null");
        Parser parser = getParser();
        if (handler != null) {
            parser.setDocumentHandler(handler);
            parser.setEntityResolver(handler);
            parser.setErrorHandler(handler);
            parser.setDTDHandler(handler);
        }
        parser.parse(source);
    }

    public void parse(InputStream in, DefaultHandler handler) throws SAXException, IOException {
        parse(sourceOf(in, null), handler);
    }

    public void parse(InputStream in, DefaultHandler handler, String systemId) throws SAXException, IOException {
        parse(sourceOf(in, systemId), handler);
    }

    public void parse(String uri, DefaultHandler handler) throws SAXException, IOException {
        parse(sourceOf(uri), handler);
    }

    public void parse(File file, DefaultHandler handler) throws SAXException, IOException {
        parse(sourceOf(file), handler);
    }

    public void parse(InputSource source, DefaultHandler handler) throws SAXException, IOException {
        if (source == null) throw new IllegalArgumentException("InputSource cannot be null");
        XMLReader reader = getXMLReader();
        if (handler != null) {
            reader.setContentHandler(handler);
            reader.setEntityResolver(handler);
            reader.setErrorHandler(handler);
            reader.setDTDHandler(handler);
        }
        reader.parse(source);
    }

    private static InputSource sourceOf(InputStream in, String systemId) {
        if (in == null) throw new IllegalArgumentException("InputStream cannot be null");
        InputSource source = new InputSource(in);
        source.setSystemId(systemId);
        return source;
    }

    private static InputSource sourceOf(String uri) {
        if (uri == null) throw new IllegalArgumentException("uri cannot be null");
        return new InputSource(uri);
    }

    private static InputSource sourceOf(File file) throws IOException {
        if (file == null) throw new IllegalArgumentException("File cannot be null");
        return new InputSource(file.toURL().toString());
    }

    /** The parser as the first version of the interface saw it. */
    public abstract Parser getParser() throws SAXException;

    public abstract XMLReader getXMLReader() throws SAXException;

    public abstract boolean isNamespaceAware();

    public abstract boolean isValidating();

    public abstract void setProperty(String name, Object value)
            throws SAXNotRecognizedException, SAXNotSupportedException;

    public abstract Object getProperty(String name) throws SAXNotRecognizedException, SAXNotSupportedException;
}
