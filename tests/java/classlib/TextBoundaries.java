import java.text.*;
import java.util.*;

/** The boundaries of characters, words, lines and sentences; and text whose ranges carry attributes, walked in runs. */
public class TextBoundaries {
    static String pieces(BreakIterator boundaries, String text) {
        boundaries.setText(text);
        StringBuffer out = new StringBuffer();
        int start = boundaries.first();
        for (int end = boundaries.next(); end != BreakIterator.DONE; start = end, end = boundaries.next()) {
            out.append('[').append(text.substring(start, end)).append(']');
        }
        return out.toString();
    }

    public static void main(String[] args) throws Exception {
        String text = "Don't pay $3.50, Mr. Smith! He said: \"no.\" Well-known etude.";
        System.out.println(pieces(BreakIterator.getWordInstance(), text));
        // expect: [Don't][ ][pay][ ][$][3.50][,][ ][Mr][.][ ][Smith][!][ ][He][ ][said][:][ ]["][no][.]["][ ][Well][-][known][ ][etude][.]
        System.out.println(pieces(BreakIterator.getSentenceInstance(), text));
        // expect: [Don't pay $3.50, Mr. ][Smith! ][He said: "no." ][Well-known etude.]
        System.out.println(pieces(BreakIterator.getLineInstance(), "a well-known  line\nend").replace('\n', '|'));
        // expect: [a ][well-][known  ][line|][end]
        System.out.println(pieces(BreakIterator.getCharacterInstance(), "e\u0301\ud834\udd1e\r\nx").length()); // expect: 15
        BreakIterator words = BreakIterator.getWordInstance();
        words.setText("one two");
        System.out.println(words.following(1) + " " + words.preceding(5) + " " + words.isBoundary(4) + " " + words.isBoundary(5) + " " + words.last() + " " + words.next()); // expect: 3 4 true false 7 -1

        AttributedString styled = new AttributedString("bold plain");
        AttributedCharacterIterator.Attribute weight = AttributedCharacterIterator.Attribute.READING;
        styled.addAttribute(weight, "heavy", 0, 4);
        styled.addAttribute(AttributedCharacterIterator.Attribute.LANGUAGE, Locale.ENGLISH);
        AttributedCharacterIterator runs = styled.getIterator();
        StringBuffer walked = new StringBuffer();
        for (char c = runs.first(); c != CharacterIterator.DONE; c = runs.setIndex(runs.getRunLimit())) {
            walked.append(runs.getIndex()).append('-').append(runs.getRunLimit()).append(' ').append(runs.getAttribute(weight)).append(';');
        }
        System.out.println(walked); // expect: 0-4 heavy;4-10 null;
        runs.setIndex(6);
        System.out.println(runs.getRunStart(AttributedCharacterIterator.Attribute.LANGUAGE) + " " + runs.getRunStart() + " " + runs.getAllAttributeKeys().size()); // expect: 0 4 2
        AttributedCharacterIterator languageOnly = styled.getIterator(new AttributedCharacterIterator.Attribute[] {AttributedCharacterIterator.Attribute.LANGUAGE}, 2, 8);
        System.out.println(languageOnly.getRunLimit() + " " + languageOnly.getAttributes().size() + " " + new AttributedString(languageOnly).getIterator().getEndIndex()); // expect: 8 1 6
        System.out.println(AttributedCharacterIterator.Attribute.LANGUAGE); // expect: java.text.AttributedCharacterIterator$Attribute(language)
        try {
            styled.addAttribute(weight, "x", 3, 3);
        } catch (IllegalArgumentException e) {
            System.out.println(e.getMessage()); // expect: Invalid substring range
        }
    }
}
