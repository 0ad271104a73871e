package java.util;

import java.io.IOException;
import java.io.InputStream;

/** A resource bundle read from a properties file. */
public class PropertyResourceBundle extends ResourceBundle {
    private final Properties texts = new Properties();

    public PropertyResourceBundle(InputStream in) throws IOException { texts.load(in); }

    public Object handleGetObject(String key) { return texts.get(key); }

    public Enumeration getKeys() {
        Set keys = new HashSet(texts.keySet());
        if (parent != null) keys.addAll(Collections.list(parent.getKeys()));
        return Collections.enumeration(keys);
    }
}
