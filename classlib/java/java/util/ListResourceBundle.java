package java.util;

/** A bundle whose contents a subclass gives as an array of key and value pairs. */
public abstract class ListResourceBundle extends ResourceBundle {
    private Map lookup;

    public ListResourceBundle() {}

    protected abstract Object[][] getContents();

    public final Object handleGetObject(String key) {
        if (key == null) throw new NullPointerException();
        return contents().get(key);
    }

    /** Its own keys, then those of its parents that it does not have. */
    public Enumeration getKeys() {
        Set keys = new LinkedHashSet(contents().keySet());
        if (parent != null) keys.addAll(Collections.list(parent.getKeys()));
        return Collections.enumeration(keys);
    }

    private synchronized Map contents() {
        if (lookup != null) return lookup;
        Object[][] pairs = getContents();
        Map map = new LinkedHashMap(pairs.length * 2);
        for (int i = 0; i < pairs.length; i++) {
            String key = (String) pairs[i][0];
            Object value = pairs[i][1];
            if (key == null || value == null) throw new NullPointerException();
            map.put(key, value);
        }
        lookup = map;
        return map;
    }
}
