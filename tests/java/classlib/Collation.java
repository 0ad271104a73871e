import java.text.*;
import java.util.*;

/** Ordering text as people do: letters before their accents and accents before case, strengths, rules, keys. */
public class Collation {
    public static void main(String[] args) throws Exception {
        Collator collator = Collator.getInstance(Locale.FRANCE);
        List words = new ArrayList(Arrays.asList(new String[] {"peach", "Péché", "péché", "pêche", "Peach", "apple",
            "Zebra", "zebra", "10", "2", "a b", "ab", "æon", "aeon", "Äpfel", "Apfel", "straße", "strasse"}));
        Collections.sort(words, collator);
        System.out.println(words); // expect: [10, 2, a b, ab, aeon, æon, Apfel, Äpfel, apple, peach, Peach, péché, Péché, pêche, strasse, straße, zebra, Zebra]

        collator.setStrength(Collator.PRIMARY);
        System.out.println(collator.compare("péché", "PECHE") + " " + collator.equals("straße", "STRASSE")); // expect: 0 true
        collator.setStrength(Collator.SECONDARY);
        System.out.println(collator.compare("péché", "PÉCHÉ") + " " + collator.compare("peche", "péché")); // expect: 0 -1
        collator.setStrength(Collator.TERTIARY);
        CollationKey[] keys = {collator.getCollationKey("abd"), collator.getCollationKey("Abc"), collator.getCollationKey("abc")};
        Arrays.sort(keys);
        System.out.println(keys[0].getSourceString() + " " + keys[1].getSourceString() + " " + keys[2].getSourceString()); // expect: abc Abc abd
        collator.setStrength(Collator.IDENTICAL);
        collator.setDecomposition(Collator.CANONICAL_DECOMPOSITION);
        System.out.println(collator.compare("e\u0301t\u00e9", "\u00e9t\u00e9")); // expect: 0

        RuleBasedCollator base = (RuleBasedCollator) Collator.getInstance(Locale.US);
        RuleBasedCollator traditional = new RuleBasedCollator(base.getRules() + "& c < ch, cH, Ch, CH");
        List spanish = new ArrayList(Arrays.asList(new String[] {"chico", "cuna", "dedo", "Chile", "caro"}));
        Collections.sort(spanish, traditional);
        System.out.println(spanish); // expect: [caro, cuna, chico, Chile, dedo]
        List reversed = new ArrayList(Arrays.asList(new String[] {"a", "d", "b", "c"}));
        Collections.sort(reversed, new RuleBasedCollator("< c < b < a"));
        System.out.println(reversed); // expect: [c, b, a, d]
        String[] badRules = {"", "< 'a", "a < b"};
        for (int i = 0; i < badRules.length; i++) {
            try {
                new RuleBasedCollator(badRules[i]);
            } catch (ParseException e) {
                System.out.println("refused: " + e.getMessage());
            }
        }
        // expect: refused: Build rules empty.
        // expect: refused: unmatched quote
        // expect: refused: missing chars (=,;<&): a < b
        try {
            collator.setStrength(7);
        } catch (IllegalArgumentException e) {
            System.out.println(e.getMessage()); // expect: Incorrect comparison level.
        }

        CharacterIterator text = new StringCharacterIterator("word", 1, 3, 1);
        StringBuffer walked = new StringBuffer();
        for (char c = text.first(); c != CharacterIterator.DONE; c = text.next()) walked.append(c);
        System.out.println(walked + " " + text.getIndex() + " " + text.previous() + " " + (text.setIndex(3) == CharacterIterator.DONE)); // expect: or 3 r true
        try {
            new StringCharacterIterator("word", 2, 1, 2);
        } catch (IllegalArgumentException e) {
            System.out.println(e.getMessage()); // expect: Invalid substring range
        }
    }
}
