package org.xml.sax.helpers;

import java.util.ArrayList;
import java.util.Collections;
import java.util.Enumeration;
import java.util.HashMap;
import java.util.LinkedHashSet;
import java.util.Map;
import java.util.Set;

/**
 * The namespace prefixes in force at each level of a document: a context is pushed for each element, declarations
 * go into the newest one, and names are resolved through all of them. The prefix "xml" is always bound.
 */
public class NamespaceSupport {
    public static final String XMLNS = "http://www.w3.org/XML/1998/namespace";

    private static final Enumeration EMPTY = Collections.enumeration(Collections.EMPTY_LIST);

    /** A level: the declarations made in it, with the default namespace under "". */
    private ArrayList contexts = new ArrayList();

    public NamespaceSupport() { reset(); }

    public void reset() {
        contexts = new ArrayList();
        Map root = new HashMap();
        root.put("xml", XMLNS);
        contexts.add(root);
        contexts.add(new HashMap());
    }

    public void pushContext() { contexts.add(new HashMap()); }

    public void popContext() {
        if (contexts.size() > 2) contexts.remove(contexts.size() - 1);
    }

    /** False for "xml" and "xmlns", which cannot be declared. */
    public boolean declarePrefix(String prefix, String uri) {
        if (prefix.equals("xml") || prefix.equals("xmlns")) return false;
        ((Map) contexts.get(contexts.size() - 1)).put(prefix, uri);
        return true;
    }

    /**
     * The URI, the local name and the name itself, in parts; null if the prefix is not declared. An attribute's name
     * without a prefix is in no namespace.
     */
    public String[] processName(String qName, String[] parts, boolean isAttribute) {
        int colon = qName.indexOf(':');
        String prefix = colon < 0 ? "" : qName.substring(0, colon);
        String uri;
        if (colon < 0 && isAttribute) {
            uri = "";
        } else {
            uri = getURI(prefix);
            if (uri == null) {
                if (colon >= 0) return null;
                uri = "";
            }
        }
        parts[0] = uri;
        parts[1] = colon < 0 ? qName : qName.substring(colon + 1);
        parts[2] = qName.intern();
        return parts;
    }

    public String getURI(String prefix) {
        for (int i = contexts.size() - 1; i >= 0; i--) {
            Map context = (Map) contexts.get(i);
            if (context.containsKey(prefix)) {
                String uri = (String) context.get(prefix);
                return prefix.length() == 0 && uri.length() == 0 ? null : uri;
            }
        }
        return null;
    }

    /** Every prefix in force but the default namespace's. */
    public Enumeration getPrefixes() {
        Set prefixes = new LinkedHashSet();
        for (int i = contexts.size() - 1; i >= 0; i--) {
            for (java.util.Iterator names = ((Map) contexts.get(i)).keySet().iterator(); names.hasNext();) {
                String prefix = (String) names.next();
                if (prefix.length() > 0 && getURI(prefix) != null) prefixes.add(prefix);
            }
        }
        return Collections.enumeration(prefixes);
    }

    /** A prefix of the URI other than the default one; null if none is in force. */
    public String getPrefix(String uri) {
        for (Enumeration prefixes = getPrefixes(); prefixes.hasMoreElements();) {
            String prefix = (String) prefixes.nextElement();
            if (uri.equals(getURI(prefix))) return prefix;
        }
        return null;
    }

    public Enumeration getPrefixes(String uri) {
        ArrayList matching = new ArrayList();
        for (Enumeration prefixes = getPrefixes(); prefixes.hasMoreElements();) {
            String prefix = (String) prefixes.nextElement();
            if (uri.equals(getURI(prefix))) matching.add(prefix);
        }
        return Collections.enumeration(matching);
    }

    /** The prefixes declared at the current level, the default namespace's as "". */
    public Enumeration getDeclaredPrefixes() {
        Map context = (Map) contexts.get(contexts.size() - 1);
        return context.isEmpty() ? EMPTY : Collections.enumeration(new ArrayList(context.keySet()));
    }
}
