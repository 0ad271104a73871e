package javax.xml.parsers;

import java.io.File;
import java.io.IOException;
import java.io.InputStream;
import org.w3c.dom.DOMImplementation;
import org.w3c.dom.Document;
import org.xml.sax.EntityResolver;
import org.xml.sax.ErrorHandler;
import org.xml.sax.InputSource;
import org.xml.sax.SAXException;

/** A parser made by a {@link DocumentBuilderFactory}: it parses documents into trees. */
public abstract class DocumentBuilder {
    protected DocumentBuilder() {}

    public Document parse(InputStream in) throws SAXException, IOException {
        if (in == null) throw new IllegalArgumentException("InputStream cannot be null");
        return parse(new InputSource(in));
    }

    public Document parse(InputStream in, String systemId) throws SAXException, IOException {
        if (in == null) throw new IllegalArgumentException("InputStream cannot be null");
        InputSource source = new InputSource(in);
        source.setSystemId(systemId);
        return parse(source);
    }

    public Document parse(String uri) throws SAXException, IOException {
        if (uri == null) throw new IllegalArgumentException("URI cannot be null");
        return parse(new InputSource(uri));
    }

    public Document parse(File file) throws SAXException, IOException {
        if (file == null) throw new IllegalArgumentException("File cannot be null");
        return parse(new InputSource(file.toURL().toString()));
    }

    public abstract Document parse(InputSource source) throws SAXException, IOException;

    public abstract boolean isNamespaceAware();

    public abstract boolean isValidating();

    public abstract void setEntityResolver(EntityResolver resolver);

    public abstract void setErrorHandler(ErrorHandler handler);

    public abstract Document newDocument();

    public abstract DOMImplementation getDOMImplementation();
}
