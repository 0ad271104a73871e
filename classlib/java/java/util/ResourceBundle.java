package java.util;

import java.io.IOException;
import java.io.InputStream;
import java.lang.ref.SoftReference;

/** A program's texts for one locale, from a class or a properties file. It falls back on that of a wider locale. */
public abstract class ResourceBundle {
    /** By loader, and then by name. A bundle can keep its loader alive, and is therefore held softly. */
    private static final Map cache = new WeakHashMap();

    /** A resettable machine calls this before each reset, after which the use's loaders and bundles are gone. */
    private static boolean kyxJVMTidyUp() {
        synchronized (cache) {
            cache.clear();
        }
        return true;
    }

    protected ResourceBundle parent;

    private Locale locale;

    protected abstract Object handleGetObject(String key);

    public abstract Enumeration getKeys();

    protected void setParent(ResourceBundle parent) { this.parent = parent; }

    public Locale getLocale() { return locale; }

    public final String getString(String key) { return (String) getObject(key); }

    public final String[] getStringArray(String key) { return (String[]) getObject(key); }

    public final Object getObject(String key) {
        for (ResourceBundle bundle = this; bundle != null; bundle = bundle.parent) {
            Object value = bundle.handleGetObject(key);
            if (value != null) return value;
        }
        String name = getClass().getName();
        throw new MissingResourceException("Can't find resource for bundle " + name + ", key " + key, name, key);
    }

    public static final ResourceBundle getBundle(String baseName) {
        return getBundle(baseName, Locale.getDefault(), loaderOf(callerOfMyCaller()));
    }

    public static final ResourceBundle getBundle(String baseName, Locale locale) {
        return getBundle(baseName, locale, loaderOf(callerOfMyCaller()));
    }

    private static native Class callerOfMyCaller();

    private static ClassLoader loaderOf(Class caller) {
        ClassLoader loader = caller == null ? null : caller.getClassLoader();
        return loader != null ? loader : ClassLoader.getSystemClassLoader();
    }

    public static ResourceBundle getBundle(String baseName, Locale locale, ClassLoader loader) {
        if (baseName == null || loader == null) throw new NullPointerException();
        ResourceBundle root = find(baseName, new Locale(""), loader, null);
        ResourceBundle bundle = narrow(root, baseName, locale, loader);
        if (bundle == root) bundle = narrow(root, baseName, Locale.getDefault(), loader);
        if (bundle != null) return bundle;
        throw new MissingResourceException("Can't find bundle for base name " + baseName + ", locale " + locale,
                                           baseName + '_' + locale, "");
    }

    /** The most specific bundle for the language, the country and the variant; {@code root} if there is none. */
    private static ResourceBundle narrow(ResourceBundle root, String baseName, Locale locale, ClassLoader loader) {
        String language = locale.getLanguage();
        String country = locale.getCountry();
        ResourceBundle bundle = root;
        if (language.length() > 0) bundle = find(baseName, new Locale(language), loader, bundle);
        if (country.length() > 0) bundle = find(baseName, new Locale(language, country), loader, bundle);
        if (locale.getVariant().length() > 0) bundle = find(baseName, locale, loader, bundle);
        return bundle;
    }

    /** The bundle for exactly this locale, as a child of {@code wider}; or else {@code wider}. */
    private static ResourceBundle find(String baseName, Locale locale, ClassLoader loader, ResourceBundle wider) {
        String name = locale.toString().length() == 0 ? baseName : baseName + '_' + locale;
        Map known = bundlesOf(loader);
        SoftReference remembered = (SoftReference) known.get(name);
        ResourceBundle bundle = remembered == null ? null : (ResourceBundle) remembered.get();
        if (bundle != null) return bundle;

        bundle = loadClass(name, loader);
        if (bundle == null) bundle = loadFile(name, loader);
        if (bundle == null) return wider;
        bundle.locale = locale;
        if (bundle.parent == null && wider != null) bundle.setParent(wider);
        known.put(name, new SoftReference(bundle));
        return bundle;
    }

    private static Map bundlesOf(ClassLoader loader) {
        synchronized (cache) {
            if (!cache.containsKey(loader)) cache.put(loader, new Hashtable());
            return (Map) cache.get(loader);
        }
    }

    private static ResourceBundle loadClass(String name, ClassLoader loader) {
        try {
            Class type = loader.loadClass(name);
            return ResourceBundle.class.isAssignableFrom(type) ? (ResourceBundle) type.newInstance() : null;
        } catch (Exception unusable) {
            return null;
        }
    }

    private static ResourceBundle loadFile(String name, ClassLoader loader) {
        InputStream in = loader.getResourceAsStream(name.replace('.', '/') + ".properties");
        if (in == null) return null;
        try {
            try {
                return new PropertyResourceBundle(in);
            } finally {
                in.close();
            }
        } catch (IOException unreadable) {
            return null;
        }
    }
}
