package java.util.prefs;

import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.io.OutputStreamWriter;
import java.io.UnsupportedEncodingException;
import java.io.Writer;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.Iterator;
import java.util.TreeSet;

/**
 * The XML form of exported preferences, written and read here without a general XML parser:
 *
 *   <preferences EXTERNAL_XML_VERSION="1.0">
 *     <root type="user">            (or "system")
 *       <map/>                      (the root's entries)
 *       <node name="a">             (children, each a map and then its own children)
 *         <map><entry key="k" value="v"/></map>
 *       </node>
 *     </root>
 *   </preferences>
 *
 * The reader takes the well-formed documents of this shape, with comments, processing instructions and a DOCTYPE,
 * which it skips. It checks a whole document before it changes any node, so that malformed input changes nothing,
 * and a node is only ever reached by one name below its parent, so that no input can name a node outside the tree.
 */
final class PreferencesXml {
    private static final String VERSION = "1.0";
    private static final int MAX_DEPTH = 1000;

    private final String text;
    private int position;

    private PreferencesXml(String text) { this.text = text; }

    /** An element of the document: its name, attributes and child elements. */
    private static final class Element {
        final String name;
        final HashMap attributes = new HashMap();
        final ArrayList children = new ArrayList();

        Element(String name) { this.name = name; }

        String attribute(String key) { return (String) attributes.get(key); }

        Element child(int index) { return (Element) children.get(index); }
    }

    // Writing

    static void export(OutputStream os, AbstractPreferences node, boolean subtree) throws IOException, BackingStoreException {
        if (node.isRemoved()) throw new IllegalStateException("Node has been removed");
        Writer out = new OutputStreamWriter(os, "UTF-8");
        out.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
        out.write("<preferences EXTERNAL_XML_VERSION=\"" + VERSION + "\">\n");
        out.write("  <root type=\"" + (node.isUserNode() ? "user" : "system") + "\">\n");
        ArrayList ancestors = new ArrayList();
        for (Preferences above = node; above.parent() != null; above = above.parent()) ancestors.add(0, above);
        String indent = "    ";
        if (ancestors.isEmpty()) {
            writeNode(out, node, subtree, indent);
        } else {
            out.write(indent + "<map/>\n");
            for (int i = 0; i < ancestors.size(); i++) {
                Preferences step = (Preferences) ancestors.get(i);
                out.write(indent + "<node name=\"" + escape(step.name()) + "\">\n");
                indent += "  ";
                if (step == node) writeNode(out, node, subtree, indent);
                else out.write(indent + "<map/>\n");
            }
            for (int i = ancestors.size() - 1; i >= 0; i--) {
                indent = indent.substring(2);
                out.write(indent + "</node>\n");
            }
        }
        out.write("  </root>\n");
        out.write("</preferences>\n");
        out.flush();
    }

    /** The node's entries in key order, then its children in name order if the whole subtree is wanted. */
    private static void writeNode(Writer out, Preferences node, boolean subtree, String indent) throws IOException, BackingStoreException {
        String[] keys = node.keys();
        TreeSet sorted = new TreeSet();
        for (int i = 0; i < keys.length; i++) sorted.add(keys[i]);
        if (sorted.isEmpty()) {
            out.write(indent + "<map/>\n");
        } else {
            out.write(indent + "<map>\n");
            for (Iterator i = sorted.iterator(); i.hasNext();) {
                String key = (String) i.next();
                String value = node.get(key, null);
                if (value == null) continue;
                out.write(indent + "  <entry key=\"" + escape(key) + "\" value=\"" + escape(value) + "\"/>\n");
            }
            out.write(indent + "</map>\n");
        }
        if (!subtree) return;
        String[] children = node.childrenNames();
        for (int i = 0; i < children.length; i++) {
            out.write(indent + "<node name=\"" + escape(children[i]) + "\">\n");
            writeNode(out, node.node(children[i]), true, indent + "  ");
            out.write(indent + "</node>\n");
        }
    }

    /** Control characters are written as references, which survive the reader's normalisation of white space. */
    private static String escape(String value) {
        StringBuffer out = new StringBuffer(value.length());
        for (int i = 0; i < value.length(); i++) {
            char c = value.charAt(i);
            if (c == '&') out.append("&amp;");
            else if (c == '<') out.append("&lt;");
            else if (c == '>') out.append("&gt;");
            else if (c == '"') out.append("&quot;");
            else if (c < 0x20) out.append("&#").append((int) c).append(';');
            else out.append(c);
        }
        return out.toString();
    }

    // Reading

    static void importPreferences(InputStream in) throws IOException, InvalidPreferencesFormatException {
        PreferencesXml reader = new PreferencesXml(decode(readAll(in)));
        Element document = reader.parseDocument();
        checkDocument(document);
        Element root = document.child(0);
        Preferences tree = root.attribute("type").equals("user") ? Preferences.userRoot() : Preferences.systemRoot();
        apply(tree, root);
    }

    private static byte[] readAll(InputStream in) throws IOException {
        ByteArrayOutputStream bytes = new ByteArrayOutputStream();
        byte[] buffer = new byte[4096];
        for (int n; (n = in.read(buffer)) > 0;) bytes.write(buffer, 0, n);
        return bytes.toByteArray();
    }

    /** UTF-8 unless the declaration names another encoding; a byte-order mark is dropped. */
    private static String decode(byte[] bytes) throws InvalidPreferencesFormatException {
        int start = bytes.length >= 3 && (bytes[0] & 0xff) == 0xef && (bytes[1] & 0xff) == 0xbb && (bytes[2] & 0xff) == 0xbf ? 3 : 0;
        String encoding = "UTF-8";
        try {
            String head = new String(bytes, start, Math.min(bytes.length - start, 200), "ISO-8859-1");
            if (head.startsWith("<?xml")) {
                int end = head.indexOf("?>");
                String declaration = end < 0 ? head : head.substring(0, end);
                int at = declaration.indexOf("encoding");
                if (at >= 0) {
                    PreferencesXml reader = new PreferencesXml(declaration);
                    reader.position = at + "encoding".length();
                    reader.skipSpace();
                    reader.expect("=");
                    reader.skipSpace();
                    encoding = reader.readQuoted();
                }
            }
            return new String(bytes, start, bytes.length - start, encoding);
        } catch (UnsupportedEncodingException e) {
            throw new InvalidPreferencesFormatException("Unsupported encoding " + encoding);
        }
    }

    private Element parseDocument() throws InvalidPreferencesFormatException {
        skipMisc(true);
        if (!text.startsWith("<", position)) throw malformed("No document element");
        Element document = parseElement(0);
        skipMisc(false);
        if (position != text.length()) throw malformed("Content after the document element");
        return document;
    }

    /** White space, comments and processing instructions, and before the document element a DOCTYPE too. */
    private void skipMisc(boolean prolog) throws InvalidPreferencesFormatException {
        while (true) {
            skipSpace();
            if (text.startsWith("<?", position)) skipPast("?>");
            else if (text.startsWith("<!--", position)) skipPast("-->");
            else if (prolog && text.startsWith("<!DOCTYPE", position)) skipDoctype();
            else return;
        }
    }

    /** A DOCTYPE ends at the first '>' outside quotes and outside its internal subset. */
    private void skipDoctype() throws InvalidPreferencesFormatException {
        char quote = 0;
        boolean inSubset = false;
        for (position += "<!DOCTYPE".length(); position < text.length(); position++) {
            char c = text.charAt(position);
            if (quote != 0) {
                if (c == quote) quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '[') {
                inSubset = true;
            } else if (c == ']') {
                inSubset = false;
            } else if (c == '>' && !inSubset) {
                position++;
                return;
            }
        }
        throw malformed("Unterminated DOCTYPE");
    }

    private Element parseElement(int depth) throws InvalidPreferencesFormatException {
        if (depth > MAX_DEPTH) throw malformed("Elements nested too deeply");
        expect("<");
        Element element = new Element(readName());
        while (true) {
            boolean spaced = skipSpace();
            if (text.startsWith("/>", position)) {
                position += 2;
                return element;
            }
            if (text.startsWith(">", position)) {
                position++;
                break;
            }
            if (!spaced) throw malformed("Malformed tag " + element.name);
            String name = readName();
            skipSpace();
            expect("=");
            skipSpace();
            if (element.attributes.put(name, readQuoted()) != null) throw malformed("Attribute " + name + " repeated");
        }
        while (true) {
            skipSpace();
            if (position >= text.length()) throw malformed("Element " + element.name + " is not closed");
            if (text.startsWith("</", position)) {
                position += 2;
                if (!readName().equals(element.name)) throw malformed("Element " + element.name + " closed by another");
                skipSpace();
                expect(">");
                return element;
            }
            if (text.startsWith("<!--", position)) skipPast("-->");
            else if (text.startsWith("<?", position)) skipPast("?>");
            else if (text.startsWith("<!", position)) throw malformed("Unexpected markup in " + element.name);
            else if (text.startsWith("<", position)) element.children.add(parseElement(depth + 1));
            else throw malformed("Unexpected text in " + element.name);
        }
    }

    private boolean skipSpace() {
        int start = position;
        while (position < text.length() && isSpace(text.charAt(position))) position++;
        return position > start;
    }

    private static boolean isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

    private void skipPast(String end) throws InvalidPreferencesFormatException {
        int at = text.indexOf(end, position + 2);
        if (at < 0) throw malformed("Unterminated " + text.substring(position, position + 2));
        position = at + end.length();
    }

    private void expect(String expected) throws InvalidPreferencesFormatException {
        if (!text.startsWith(expected, position)) throw malformed("Expected " + expected);
        position += expected.length();
    }

    private String readName() throws InvalidPreferencesFormatException {
        int start = position;
        while (position < text.length() && isNameChar(text.charAt(position))) position++;
        if (position == start) throw malformed("Expected a name");
        return text.substring(start, position);
    }

    private static boolean isNameChar(char c) {
        return Character.isLetterOrDigit(c) || c == '_' || c == ':' || c == '-' || c == '.';
    }

    /** A quoted attribute value with its references resolved and its white space normalised. */
    private String readQuoted() throws InvalidPreferencesFormatException {
        if (position >= text.length()) throw malformed("Expected a quoted value");
        char quote = text.charAt(position);
        if (quote != '"' && quote != '\'') throw malformed("Expected a quoted value");
        StringBuffer value = new StringBuffer();
        for (position++; position < text.length(); position++) {
            char c = text.charAt(position);
            if (c == quote) {
                position++;
                return value.toString();
            }
            if (c == '<') throw malformed("'<' in an attribute value");
            if (c == '&') {
                appendReference(value);
            } else if (c == '\r' && position + 1 < text.length() && text.charAt(position + 1) == '\n') {
                continue;
            } else {
                value.append(isSpace(c) ? ' ' : c);
            }
        }
        throw malformed("Unterminated attribute value");
    }

    /** Leaves the position on the reference's ';'. */
    private void appendReference(StringBuffer value) throws InvalidPreferencesFormatException {
        int end = text.indexOf(';', position);
        if (end < 0 || end - position > 12) throw malformed("Malformed reference");
        String name = text.substring(position + 1, end);
        position = end;
        if (name.equals("amp")) value.append('&');
        else if (name.equals("lt")) value.append('<');
        else if (name.equals("gt")) value.append('>');
        else if (name.equals("quot")) value.append('"');
        else if (name.equals("apos")) value.append('\'');
        else if (name.startsWith("#")) appendCharacter(value, name);
        else throw malformed("Unknown entity &" + name + ";");
    }

    private void appendCharacter(StringBuffer value, String reference) throws InvalidPreferencesFormatException {
        int code;
        try {
            boolean hex = reference.startsWith("#x");
            String digits = reference.substring(hex ? 2 : 1);
            if (digits.length() == 0 || digits.charAt(0) == '-' || digits.charAt(0) == '+') throw new NumberFormatException();
            code = Integer.parseInt(digits, hex ? 16 : 10);
        } catch (NumberFormatException e) {
            throw malformed("Malformed reference &" + reference + ";");
        }
        if (code == 0 || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) throw malformed("Bad character reference &" + reference + ";");
        if (code < 0x10000) {
            value.append((char) code);
        } else {
            code -= 0x10000;
            value.append((char) (0xd800 + (code >> 10))).append((char) (0xdc00 + (code & 0x3ff)));
        }
    }

    private InvalidPreferencesFormatException malformed(String what) {
        return new InvalidPreferencesFormatException(what + " at offset " + position);
    }

    // The document's shape, checked whole before anything is applied

    private static void checkDocument(Element document) throws InvalidPreferencesFormatException {
        expectElement(document, "preferences");
        allowAttributes(document, new String[] {"EXTERNAL_XML_VERSION"});
        String version = document.attribute("EXTERNAL_XML_VERSION");
        if (version != null && version.compareTo(VERSION) > 0) {
            throw new InvalidPreferencesFormatException("Exported preferences file format version " + version + " is not supported");
        }
        if (document.children.size() != 1) throw new InvalidPreferencesFormatException("preferences must hold one root");
        Element root = document.child(0);
        expectElement(root, "root");
        allowAttributes(root, new String[] {"type"});
        String type = root.attribute("type");
        if (!"user".equals(type) && !"system".equals(type)) throw new InvalidPreferencesFormatException("root type must be user or system");
        checkNodeContent(root);
    }

    private static void checkNodeContent(Element node) throws InvalidPreferencesFormatException {
        if (node.children.isEmpty()) throw new InvalidPreferencesFormatException(node.name + " has no map");
        Element map = node.child(0);
        expectElement(map, "map");
        allowAttributes(map, new String[0]);
        for (int i = 0; i < map.children.size(); i++) {
            Element entry = map.child(i);
            expectElement(entry, "entry");
            allowAttributes(entry, new String[] {"key", "value"});
            String key = entry.attribute("key");
            String value = entry.attribute("value");
            if (key == null || value == null) throw new InvalidPreferencesFormatException("entry needs a key and a value");
            if (key.length() > Preferences.MAX_KEY_LENGTH) throw new InvalidPreferencesFormatException("Key too long: " + key);
            if (value.length() > Preferences.MAX_VALUE_LENGTH) throw new InvalidPreferencesFormatException("Value too long for key " + key);
            if (!entry.children.isEmpty()) throw new InvalidPreferencesFormatException("entry must be empty");
        }
        for (int i = 1; i < node.children.size(); i++) {
            Element child = node.child(i);
            expectElement(child, "node");
            allowAttributes(child, new String[] {"name"});
            String name = child.attribute("name");
            if (name == null || name.length() == 0 || name.indexOf('/') >= 0 || name.length() > Preferences.MAX_NAME_LENGTH) {
                throw new InvalidPreferencesFormatException("Bad node name '" + name + "'");
            }
            checkNodeContent(child);
        }
    }

    private static void expectElement(Element element, String name) throws InvalidPreferencesFormatException {
        if (!element.name.equals(name)) throw new InvalidPreferencesFormatException("Expected element " + name + ", found " + element.name);
    }

    private static void allowAttributes(Element element, String[] allowed) throws InvalidPreferencesFormatException {
        for (Iterator i = element.attributes.keySet().iterator(); i.hasNext();) {
            String name = (String) i.next();
            boolean known = false;
            for (int j = 0; j < allowed.length; j++) known |= allowed[j].equals(name);
            if (!known) throw new InvalidPreferencesFormatException("Unexpected attribute " + name + " of " + element.name);
        }
    }

    /** Each child is reached by its single name, never by a path, so the input stays within the tree it names. */
    private static void apply(Preferences node, Element element) {
        Element map = element.child(0);
        for (int i = 0; i < map.children.size(); i++) {
            Element entry = map.child(i);
            node.put(entry.attribute("key"), entry.attribute("value"));
        }
        for (int i = 1; i < element.children.size(); i++) {
            Element child = element.child(i);
            apply(node.node(child.attribute("name")), child);
        }
    }
}
