package java.text;

import java.util.ArrayList;
import java.util.HashMap;
import java.util.Map;

/**
 * A collator whose order is given by rules: "a < b" makes b a letter after a, "a ; á" an accent of a, "a , A" a case of
 * a and "a = b" the same; "&x" continues after x, so that rules can amend others, as in the default rules followed by
 * "& c < ch, cH, Ch, CH". Text in quotes is taken as it stands, and a string of several characters is a contraction
 * that sorts as one. Characters that no rule names sort after all that do, by their code points.
 *
 * The default rules order white space and punctuation, then digits, then the Latin letters, each followed by its
 * accented forms and each form by its capital; æ, œ and ß sort as the letters that they join.
 */
public class RuleBasedCollator extends Collator {
    private static RuleBasedCollator defaultCollator;

    /** An entry of the ordering: text that sorts as one, and how it differs from the entry before it. */
    private static final class Element {
        final String text;
        final int relation;
        int[] weights;  // primary, secondary and tertiary, for each element that the text expands to

        Element(String text, int relation) {
            this.text = text;
            this.relation = relation;
        }
    }

    private final String rules;
    private final Map elements = new HashMap();  // text to Element
    private int longestText = 1;
    private int unknownPrimaryBase;
    private boolean frenchSecondary;

    public RuleBasedCollator(String rules) throws ParseException {
        if (rules == null) throw new NullPointerException();
        this.rules = rules;
        build(parse(rules));
    }

    static synchronized RuleBasedCollator defaultCollator() {
        if (defaultCollator == null) {
            try {
                defaultCollator = new RuleBasedCollator(DefaultRules.TEXT);
            } catch (ParseException e) {
                throw new InternalError("the default collation rules do not parse: " + e.getMessage());
            }
        }
        return defaultCollator;
    }

    public String getRules() { return rules; }

    // The rules.

    private ArrayList parse(String rules) throws ParseException {
        ArrayList order = new ArrayList();
        int insertAt = -1;
        int position = 0;
        boolean sawRelation = false;
        while (true) {
            position = skipSpace(rules, position);
            if (position >= rules.length()) break;
            char c = rules.charAt(position);
            if (c == '@') {
                frenchSecondary = true;
                position++;
                continue;
            }
            int relation = relationOf(c);
            if (relation < 0 && c != '&') {
                throw new ParseException("missing chars (=,;<&): " + rules.substring(position, Math.min(rules.length(), position + 10)), position);
            }
            position++;
            StringBuffer text = new StringBuffer();
            position = readText(rules, position, text);
            if (text.length() == 0) throw new ParseException("missing text after '" + c + "'", position);
            String entry = text.toString();
            if (c == '&') {
                insertAt = indexOf(order, entry);
                if (insertAt < 0) {
                    order.add(new Element(entry, Collator.PRIMARY));
                    insertAt = order.size() - 1;
                }
                continue;
            }
            sawRelation = true;
            int existing = indexOf(order, entry);
            if (existing >= 0) {
                order.remove(existing);
                if (existing <= insertAt) insertAt--;
            }
            if (insertAt < 0) {
                order.add(new Element(entry, order.isEmpty() ? Collator.PRIMARY : relation));
                continue;
            }
            int at = insertAt + 1;
            while (at < order.size() && ((Element) order.get(at)).relation > relation) at++;
            order.add(at, new Element(entry, relation));
            insertAt = at;
        }
        if (!sawRelation) throw new ParseException("Build rules empty.", 0);
        return order;
    }

    private static int relationOf(char c) {
        switch (c) {
        case '<': return Collator.PRIMARY;
        case ';': return Collator.SECONDARY;
        case ',': return Collator.TERTIARY;
        case '=': return Collator.IDENTICAL;
        default: return -1;
        }
    }

    private static int skipSpace(String rules, int position) {
        while (position < rules.length() && Character.isWhitespace(rules.charAt(position))) position++;
        return position;
    }

    /** Text runs to the next relation outside quotes; '' is a quote. */
    private static int readText(String rules, int position, StringBuffer text) throws ParseException {
        position = skipSpace(rules, position);
        while (position < rules.length()) {
            char c = rules.charAt(position);
            if (c == '\'') {
                int close = rules.indexOf('\'', position + 1);
                if (close < 0) throw new ParseException("unmatched quote", position);
                if (close == position + 1) {
                    text.append('\'');
                } else {
                    text.append(rules.substring(position + 1, close));
                }
                position = close + 1;
            } else if (relationOf(c) >= 0 || c == '&' || c == '@' || Character.isWhitespace(c)) {
                break;
            } else {
                text.append(c);
                position++;
            }
        }
        return position;
    }

    private static int indexOf(ArrayList order, String text) {
        for (int i = 0; i < order.size(); i++) {
            if (((Element) order.get(i)).text.equals(text)) return i;
        }
        return -1;
    }

    /**
     * Weights follow the order: a primary step starts a new letter, a secondary one a new accent of it, a tertiary
     * one a new case. An entry whose reset text is no entry sorts as the entries of that text, with its last weight
     * moved by the step.
     */
    private void build(ArrayList order) {
        int primary = 0, secondary = 0, tertiary = 0;
        for (int i = 0; i < order.size(); i++) {
            Element element = (Element) order.get(i);
            if (i == 0 || element.relation == Collator.PRIMARY) {
                primary++;
                secondary = 0;
                tertiary = 0;
            } else if (element.relation == Collator.SECONDARY) {
                secondary++;
                tertiary = 0;
            } else if (element.relation == Collator.TERTIARY) {
                tertiary++;
            }
            element.weights = new int[] {primary, secondary, tertiary};
            elements.put(element.text, element);
            longestText = Math.max(longestText, element.text.length());
        }
        unknownPrimaryBase = primary + 1;
        DefaultRules.addExpansions(this);
    }

    /** An expansion: a character that sorts as a string of entries, an accent past its last. */
    void addExpansion(char c, String as, int accent) {
        if (elements.containsKey(String.valueOf(c))) return;
        int[] joined = weightsOf(as);
        if (joined.length == 0) return;
        joined[joined.length - 2] += accent;
        if (Character.isUpperCase(c)) joined[joined.length - 1] += 1;
        Element element = new Element(String.valueOf(c), Collator.SECONDARY);
        element.weights = joined;
        elements.put(element.text, element);
    }

    // Comparisons.

    /** Three weights for each element of the text, in order. */
    private int[] weightsOf(String text) { return weightsOf(text, null); }

    /**
     * Three weights for each element of the text, in order; with a holder of ends, there the place in the text after
     * the characters of each element.
     */
    int[] weightsOf(String text, int[][] endsHolder) {
        int[] weights = new int[text.length() * 3 + 6];
        int[] ends = endsHolder == null ? null : new int[weights.length / 3];
        int count = 0;
        for (int i = 0; i < text.length();) {
            Element found = null;
            int length = Math.min(longestText, text.length() - i);
            for (; length > 0; length--) {
                found = (Element) elements.get(text.substring(i, i + length));
                if (found != null) break;
            }
            int[] w;
            if (found != null) {
                w = found.weights;
                i += length;
            } else {
                char c = text.charAt(i++);
                if (Character.getType(c) == Character.CONTROL) {
                    continue;
                } else if (c >= '\u0300' && c <= '\u036F') {
                    w = new int[] {0, 100 + (c - '\u0300'), 0};
                } else {
                    w = new int[] {unknownPrimaryBase + c, 0, Character.isUpperCase(c) ? 1 : 0};
                }
            }
            if (count + w.length > weights.length) {
                int[] larger = new int[(count + w.length) * 2];
                System.arraycopy(weights, 0, larger, 0, count);
                weights = larger;
                if (ends != null) {
                    int[] more = new int[larger.length / 3];
                    System.arraycopy(ends, 0, more, 0, count / 3);
                    ends = more;
                }
            }
            System.arraycopy(w, 0, weights, count, w.length);
            for (int e = count / 3; ends != null && e < (count + w.length) / 3; e++) ends[e] = i;
            count += w.length;
        }
        if (endsHolder != null) endsHolder[0] = ends;
        int[] exact = new int[count];
        System.arraycopy(weights, 0, exact, 0, count);
        return exact;
    }

    /** The weights of each level that counts, level by level, each ended by 0; then the text, if it is identical. */
    private int[] keyOf(String text) {
        if (getDecomposition() != NO_DECOMPOSITION) text = DefaultRules.compose(text);
        int[] weights = weightsOf(text);
        int strength = getStrength();
        int levels = Math.min(strength, TERTIARY) + 1;
        int[] key = new int[weights.length + levels + (strength == IDENTICAL ? text.length() + 1 : 0)];
        int at = 0;
        for (int level = 0; level < levels; level++) {
            boolean backwards = level == SECONDARY && frenchSecondary;
            for (int i = 0; i < weights.length / 3; i++) {
                int element = backwards ? weights.length / 3 - 1 - i : i;
                int weight = weights[3 * element + level];
                // Past the first level, every element that has a letter counts, so that where an accent or a
                // capital stands matters too; an element that is only an accent counts where it has one.
                if (level == PRIMARY ? weight != 0 : weights[3 * element] != 0 || weight != 0) key[at++] = weight + 1;
            }
            key[at++] = 0;
        }
        if (strength == IDENTICAL) {
            for (int i = 0; i < text.length(); i++) key[at++] = text.charAt(i) + 1;
            key[at++] = 0;
        }
        int[] exact = new int[at];
        System.arraycopy(key, 0, exact, 0, at);
        return exact;
    }

    public synchronized int compare(String source, String target) {
        int[] one = keyOf(source), other = keyOf(target);
        int length = Math.min(one.length, other.length);
        for (int i = 0; i < length; i++) {
            if (one[i] != other[i]) return one[i] < other[i] ? -1 : 1;
        }
        return one.length == other.length ? 0 : one.length < other.length ? -1 : 1;
    }

    public CollationElementIterator getCollationElementIterator(String source) {
        return new CollationElementIterator(source, this);
    }

    public CollationElementIterator getCollationElementIterator(CharacterIterator source) {
        return new CollationElementIterator(CollationElementIterator.textOf(source), this);
    }

    /** The most elements that a character expands to where the last of them has this order in the kept bits. */
    synchronized int maxExpansion(int order, int kept) {
        int most = 1;
        for (java.util.Iterator all = elements.values().iterator(); all.hasNext();) {
            int[] w = ((Element) all.next()).weights;
            int n = w.length / 3;
            if (n > most && (CollationElementIterator.orderOf(w, n - 1) & kept) == order) most = n;
        }
        return most;
    }

    public synchronized CollationKey getCollationKey(String source) {
        if (source == null) return null;
        return new CollationKey(source, keyOf(source));
    }

    public Object clone() { return super.clone(); }

    public boolean equals(Object obj) {
        return super.equals(obj) && rules.equals(((RuleBasedCollator) obj).rules);
    }

    public int hashCode() { return rules.hashCode(); }
}
