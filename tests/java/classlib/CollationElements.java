import java.text.*;

/** The collation elements of texts: their order in each level, contractions and expansions, and where they stand. */
public class CollationElements {
    static String walk(CollationElementIterator it) {
        StringBuffer seen = new StringBuffer();
        for (int order; (order = it.next()) != CollationElementIterator.NULLORDER;) seen.append(it.getOffset()).append(' ');
        return seen.toString().trim();
    }

    public static void main(String[] args) throws Exception {
        RuleBasedCollator english = (RuleBasedCollator) Collator.getInstance();
        english.setStrength(Collator.TERTIARY);
        CollationElementIterator it = english.getCollationElementIterator("abA");
        int a = it.next(), b = it.next(), upper = it.next();
        System.out.println((CollationElementIterator.primaryOrder(a) < CollationElementIterator.primaryOrder(b)) + " " + (CollationElementIterator.primaryOrder(a) == CollationElementIterator.primaryOrder(upper)) + " " + (CollationElementIterator.tertiaryOrder(a) != CollationElementIterator.tertiaryOrder(upper)) + " " + (it.next() == CollationElementIterator.NULLORDER) + " " + it.getOffset()); // expect: true true true true 3
        System.out.println((it.previous() == upper) + " " + (it.previous() == b) + " " + it.getOffset() + " " + (it.previous() == a) + " " + (it.previous() == CollationElementIterator.NULLORDER)); // expect: true true 1 true true
        it.setOffset(2);
        System.out.println((it.next() == upper) + " " + it.getOffset()); // expect: true 3
        it.reset();
        System.out.println(it.next() == a); // expect: true

        // An accent alone has no primary weight; lower strengths clear the levels past them.
        it = english.getCollationElementIterator("e\u0301");
        it.next();
        int accent = it.next();
        System.out.println(CollationElementIterator.primaryOrder(accent) + " " + (CollationElementIterator.secondaryOrder(accent) > 0)); // expect: 0 true
        english.setStrength(Collator.PRIMARY);
        it.setText("aA");
        System.out.println((it.next() == it.next()) + " " + CollationElementIterator.tertiaryOrder(a & 0xFFFF0000)); // expect: true 0

        // A contraction is one element over two characters; an expansion, two over one.
        RuleBasedCollator spanish = new RuleBasedCollator(english.getRules() + "& c < ch, cH, Ch, CH");
        System.out.println(walk(spanish.getCollationElementIterator("chica"))); // expect: 2 3 4 5
        it = english.getCollationElementIterator(new StringCharacterIterator("\u00e6x"));
        System.out.println(walk(it)); // expect: 1 1 2
        it.reset();
        it.next();
        int second = it.next();
        System.out.println((english.getCollationElementIterator("x").getMaxExpansion(second) >= 2) + " " + english.getCollationElementIterator("").next()); // expect: true -1
    }
}
