package org.xml.sax.helpers;

import org.xml.sax.Attributes;

/** A list of attributes that a program builds and changes, each with its URI, local name, qualified name, type and value. */
public class AttributesImpl implements Attributes {
    private int length;
    private String[] data = new String[0];  // five strings an attribute

    public AttributesImpl() {}

    public AttributesImpl(Attributes atts) { setAttributes(atts); }

    public int getLength() { return length; }

    public String getURI(int index) { return field(index, 0); }

    public String getLocalName(int index) { return field(index, 1); }

    public String getQName(int index) { return field(index, 2); }

    public String getType(int index) { return field(index, 3); }

    public String getValue(int index) { return field(index, 4); }

    private String field(int index, int which) { return index >= 0 && index < length ? data[index * 5 + which] : null; }

    public int getIndex(String uri, String localName) {
        for (int i = 0; i < length; i++) {
            if (data[i * 5].equals(uri) && data[i * 5 + 1].equals(localName)) return i;
        }
        return -1;
    }

    public int getIndex(String qName) {
        for (int i = 0; i < length; i++) {
            if (data[i * 5 + 2].equals(qName)) return i;
        }
        return -1;
    }

    public String getType(String uri, String localName) { return getType(getIndex(uri, localName)); }

    public String getType(String qName) { return getType(getIndex(qName)); }

    public String getValue(String uri, String localName) { return getValue(getIndex(uri, localName)); }

    public String getValue(String qName) { return getValue(getIndex(qName)); }

    public void clear() {
        for (int i = 0; i < length * 5; i++) data[i] = null;
        length = 0;
    }

    public void setAttributes(Attributes atts) {
        clear();
        length = atts.getLength();
        if (length == 0) return;
        data = new String[length * 5];
        for (int i = 0; i < length; i++) {
            data[i * 5] = atts.getURI(i);
            data[i * 5 + 1] = atts.getLocalName(i);
            data[i * 5 + 2] = atts.getQName(i);
            data[i * 5 + 3] = atts.getType(i);
            data[i * 5 + 4] = atts.getValue(i);
        }
    }

    public void addAttribute(String uri, String localName, String qName, String type, String value) {
        ensureCapacity(length + 1);
        setAttribute(length++, uri, localName, qName, type, value);
    }

    public void setAttribute(int index, String uri, String localName, String qName, String type, String value) {
        check(index);
        data[index * 5] = uri;
        data[index * 5 + 1] = localName;
        data[index * 5 + 2] = qName;
        data[index * 5 + 3] = type;
        data[index * 5 + 4] = value;
    }

    public void removeAttribute(int index) {
        check(index);
        System.arraycopy(data, (index + 1) * 5, data, index * 5, (length - index - 1) * 5);
        length--;
        for (int i = 0; i < 5; i++) data[length * 5 + i] = null;
    }

    public void setURI(int index, String uri) { set(index, 0, uri); }

    public void setLocalName(int index, String localName) { set(index, 1, localName); }

    public void setQName(int index, String qName) { set(index, 2, qName); }

    public void setType(int index, String type) { set(index, 3, type); }

    public void setValue(int index, String value) { set(index, 4, value); }

    private void set(int index, int which, String value) {
        check(index);
        data[index * 5 + which] = value;
    }

    private void check(int index) {
        if (index < 0 || index >= length) {
            throw new ArrayIndexOutOfBoundsException("Attempt to modify attribute at illegal index: " + index);
        }
    }

    private void ensureCapacity(int count) {
        if (count * 5 <= data.length) return;
        String[] larger = new String[Math.max(count, length * 2 + 5) * 5];
        System.arraycopy(data, 0, larger, 0, length * 5);
        data = larger;
    }
}
