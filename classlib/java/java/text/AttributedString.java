package java.text;

import java.util.Collections;
import java.util.HashMap;
import java.util.HashSet;
import java.util.Iterator;
import java.util.Map;
import java.util.Set;

/** Text with attributes on ranges of its characters; each character keeps the map of what applies to it. */
public class AttributedString {
    private final String text;
    private final Map[] attributes;  // for each character; shared where equal, null for none

    public AttributedString(String text) {
        if (text == null) throw new NullPointerException();
        this.text = text;
        this.attributes = new Map[text.length()];
    }

    public AttributedString(String text, Map attributes) {
        this(text);
        if (text.length() == 0 && !attributes.isEmpty()) throw new IllegalArgumentException("Can't add attribute to 0-length text");
        addAttributes(attributes, 0, text.length());
    }

    public AttributedString(AttributedCharacterIterator text) {
        this(text, text.getBeginIndex(), text.getEndIndex(), null);
    }

    public AttributedString(AttributedCharacterIterator text, int beginIndex, int endIndex) {
        this(text, beginIndex, endIndex, null);
    }

    public AttributedString(AttributedCharacterIterator text, int beginIndex, int endIndex,
                            AttributedCharacterIterator.Attribute[] chosen) {
        this(copyText(text, beginIndex, endIndex));
        Set wanted = chosen == null ? null : new HashSet(java.util.Arrays.asList(chosen));
        for (int i = beginIndex; i < endIndex; i++) {
            text.setIndex(i);
            Map all = text.getAttributes();
            for (Iterator entries = all.entrySet().iterator(); entries.hasNext();) {
                Map.Entry entry = (Map.Entry) entries.next();
                if (wanted == null || wanted.contains(entry.getKey())) {
                    put(i - beginIndex, (AttributedCharacterIterator.Attribute) entry.getKey(), entry.getValue());
                }
            }
        }
    }

    private static String copyText(AttributedCharacterIterator text, int beginIndex, int endIndex) {
        if (beginIndex < text.getBeginIndex() || endIndex > text.getEndIndex() || beginIndex > endIndex) {
            throw new IllegalArgumentException("Invalid substring range");
        }
        StringBuffer copy = new StringBuffer();
        for (char c = text.setIndex(beginIndex); text.getIndex() < endIndex; c = text.next()) copy.append(c);
        return copy.toString();
    }

    private void put(int index, AttributedCharacterIterator.Attribute key, Object value) {
        Map map = attributes[index] == null ? new HashMap() : new HashMap(attributes[index]);
        map.put(key, value);
        attributes[index] = map;
    }

    public void addAttribute(AttributedCharacterIterator.Attribute attribute, Object value) {
        addAttribute(attribute, value, 0, text.length());
    }

    public void addAttribute(AttributedCharacterIterator.Attribute attribute, Object value, int beginIndex, int endIndex) {
        if (attribute == null) throw new NullPointerException();
        if (beginIndex < 0 || endIndex > text.length() || beginIndex >= endIndex) throw new IllegalArgumentException("Invalid substring range");
        for (int i = beginIndex; i < endIndex; i++) put(i, attribute, value);
    }

    public void addAttributes(Map attributes, int beginIndex, int endIndex) {
        if (attributes == null) throw new NullPointerException();
        if (beginIndex < 0 || endIndex > text.length() || beginIndex > endIndex) throw new IllegalArgumentException("Invalid substring range");
        if (beginIndex == endIndex) {
            if (attributes.isEmpty()) return;
            throw new IllegalArgumentException("Can't add attribute to 0-length text");
        }
        for (Iterator entries = attributes.entrySet().iterator(); entries.hasNext();) {
            Map.Entry entry = (Map.Entry) entries.next();
            addAttribute((AttributedCharacterIterator.Attribute) entry.getKey(), entry.getValue(), beginIndex, endIndex);
        }
    }

    public AttributedCharacterIterator getIterator() { return getIterator(null, 0, text.length()); }

    public AttributedCharacterIterator getIterator(AttributedCharacterIterator.Attribute[] attributes) {
        return getIterator(attributes, 0, text.length());
    }

    public AttributedCharacterIterator getIterator(AttributedCharacterIterator.Attribute[] chosen, int beginIndex, int endIndex) {
        if (beginIndex < 0 || endIndex > text.length() || beginIndex > endIndex) throw new IllegalArgumentException("Invalid substring range");
        return new Iterated(chosen == null ? null : new HashSet(java.util.Arrays.asList(chosen)), beginIndex, endIndex);
    }

    private final class Iterated implements AttributedCharacterIterator {
        private final Set chosen;
        private final int begin;
        private final int end;
        private int position;

        Iterated(Set chosen, int begin, int end) {
            this.chosen = chosen;
            this.begin = begin;
            this.end = end;
            this.position = begin;
        }

        private Object valueAt(int index, Attribute attribute) {
            if (index < begin || index >= end || attributes[index] == null) return null;
            if (chosen != null && !chosen.contains(attribute)) return null;
            return attributes[index].get(attribute);
        }

        private boolean sameRun(int a, int b, Set keys) {
            for (Iterator all = keys.iterator(); all.hasNext();) {
                Attribute key = (Attribute) all.next();
                Object one = valueAt(a, key), other = valueAt(b, key);
                if (one instanceof Annotation || other instanceof Annotation) {
                    if (one != other) return false;
                } else if (one == null ? other != null : !one.equals(other)) {
                    return false;
                }
            }
            return true;
        }

        public int getRunStart() { return getRunStart(getAllAttributeKeys()); }

        public int getRunStart(Attribute attribute) { return getRunStart(Collections.singleton(attribute)); }

        public int getRunStart(Set keys) {
            int start = position;
            while (start > begin && sameRun(start - 1, position, keys)) start--;
            return start;
        }

        public int getRunLimit() { return getRunLimit(getAllAttributeKeys()); }

        public int getRunLimit(Attribute attribute) { return getRunLimit(Collections.singleton(attribute)); }

        public int getRunLimit(Set keys) {
            int limit = position;
            while (limit < end && sameRun(limit, position, keys)) limit++;
            return limit;
        }

        public Map getAttributes() {
            if (position >= end || attributes[position] == null) return new HashMap();
            Map map = new HashMap(attributes[position]);
            if (chosen != null) map.keySet().retainAll(chosen);
            return map;
        }

        public Object getAttribute(Attribute attribute) { return valueAt(position, attribute); }

        public Set getAllAttributeKeys() {
            Set keys = new HashSet();
            for (int i = begin; i < end; i++) {
                if (attributes[i] != null) keys.addAll(attributes[i].keySet());
            }
            if (chosen != null) keys.retainAll(chosen);
            return keys;
        }

        public char first() {
            position = begin;
            return current();
        }

        public char last() {
            position = end > begin ? end - 1 : end;
            return current();
        }

        public char current() { return position >= begin && position < end ? text.charAt(position) : DONE; }

        public char next() {
            if (position < end) position++;
            return current();
        }

        public char previous() {
            if (position <= begin) return DONE;
            position--;
            return current();
        }

        public char setIndex(int index) {
            if (index < begin || index > end) throw new IllegalArgumentException("Invalid index");
            position = index;
            return current();
        }

        public int getBeginIndex() { return begin; }

        public int getEndIndex() { return end; }

        public int getIndex() { return position; }

        public Object clone() {
            Iterated copy = new Iterated(chosen, begin, end);
            copy.position = position;
            return copy;
        }
    }
}
