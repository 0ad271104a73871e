import java.text.*;

/** Levels of mixed left-to-right and right-to-left text, their runs, lines of it, and objects put in visual order. */
public class Bidirectional {
    static String levels(Bidi bidi) {
        StringBuffer text = new StringBuffer();
        for (int i = 0; i < bidi.getLength(); i++) text.append(bidi.getLevelAt(i));
        text.append(" base ").append(bidi.getBaseLevel()).append(" runs");
        for (int r = 0; r < bidi.getRunCount(); r++) text.append(' ').append(bidi.getRunStart(r)).append('-').append(bidi.getRunLimit(r)).append(':').append(bidi.getRunLevel(r));
        return text.append(bidi.isLeftToRight() ? " ltr" : bidi.isRightToLeft() ? " rtl" : "").append(bidi.isMixed() ? " mixed" : "").toString();
    }

    public static void main(String[] args) {
        String hebrew = "\u05d0\u05d1";
        Object[][] cases = {
            {"abc", new Integer(Bidi.DIRECTION_DEFAULT_LEFT_TO_RIGHT)},
            {hebrew + "\u05d2", new Integer(Bidi.DIRECTION_DEFAULT_LEFT_TO_RIGHT)},
            {"abc " + hebrew + " def", new Integer(Bidi.DIRECTION_LEFT_TO_RIGHT)},
            {"\u05d0 123 \u05d1", new Integer(Bidi.DIRECTION_DEFAULT_LEFT_TO_RIGHT)},
            {"\u0627 12", new Integer(Bidi.DIRECTION_DEFAULT_LEFT_TO_RIGHT)},
            {hebrew + "  ", new Integer(Bidi.DIRECTION_LEFT_TO_RIGHT)},
            {"abc  ", new Integer(Bidi.DIRECTION_RIGHT_TO_LEFT)},
            {"1.5-2", new Integer(Bidi.DIRECTION_DEFAULT_RIGHT_TO_LEFT)},
            {"", new Integer(Bidi.DIRECTION_RIGHT_TO_LEFT)},
        };
        for (int i = 0; i < cases.length; i++) System.out.println(levels(new Bidi((String) cases[i][0], ((Integer) cases[i][1]).intValue())));
        // expect: 000 base 0 runs 0-3:0 ltr
        // expect: 111 base 1 runs 0-3:1 rtl
        // expect: 0000110000 base 0 runs 0-4:0 4-6:1 6-10:0 mixed
        // expect: 1122211 base 1 runs 0-2:1 2-5:2 5-7:1 mixed
        // expect: 1122 base 1 runs 0-2:1 2-4:2 mixed
        // expect: 1100 base 0 runs 0-2:1 2-4:0 mixed
        // expect: 22211 base 1 runs 0-3:2 3-5:1 mixed
        // expect: 22222 base 1 runs 0-5:2 mixed
        // expect:  base 1 runs 0-0:1 rtl

        // An embedding raises its text; an override changes its direction; both end at the pop.
        Bidi embedded = new Bidi("ab\u202bcd\u202cef", Bidi.DIRECTION_LEFT_TO_RIGHT);
        System.out.println(embedded.getLevelAt(3) + " " + embedded.getLevelAt(4) + " " + embedded.getLevelAt(6) + " " + embedded.getRunCount()); // expect: 2 2 0 3
        Bidi overridden = new Bidi("ab\u202ecd\u202cef", Bidi.DIRECTION_LEFT_TO_RIGHT);
        System.out.println(overridden.getLevelAt(3) + " " + overridden.getLevelAt(4) + " " + overridden.getLevelAt(7)); // expect: 1 1 0
        Bidi given = new Bidi("abcd".toCharArray(), 0, new byte[] {0, -1, 2, 0}, 0, 4, Bidi.DIRECTION_LEFT_TO_RIGHT);
        System.out.println(levels(given)); // expect: 0120 base 0 runs 0-1:0 1-2:1 2-3:2 3-4:0 mixed

        Bidi paragraph = new Bidi("abc " + hebrew + " def", Bidi.DIRECTION_RIGHT_TO_LEFT);
        System.out.println(levels(paragraph)); // expect: 2221111222 base 1 runs 0-3:2 3-7:1 7-10:2 mixed
        System.out.println(levels(paragraph.createLineBidi(0, 4)) + " / " + levels(paragraph.createLineBidi(4, 6))); // expect: 2221 base 1 runs 0-3:2 3-4:1 mixed / 11 base 1 runs 0-2:1 rtl

        String[] objects = {"a", "b", "X", "Y", "Z", "c"};
        Bidi.reorderVisually(new byte[] {0, 0, 1, 1, 1, 0}, 0, objects, 0, 6);
        String[] nested = {"1", "2", "3", "4", "5"};
        Bidi.reorderVisually(new byte[] {9, 1, 2, 2, 1}, 1, nested, 1, 4);
        System.out.println(join(objects) + " " + join(nested)); // expect: abZYXc 15342

        System.out.println(Bidi.requiresBidi("abc 12".toCharArray(), 0, 6) + " " + Bidi.requiresBidi(("a" + hebrew).toCharArray(), 0, 2) + " " + Bidi.requiresBidi("x\u0661".toCharArray(), 1, 2) + " " + Bidi.requiresBidi(("a" + hebrew).toCharArray(), 0, 1)); // expect: false true true false
        try {
            new Bidi("abc".toCharArray(), 1, null, 0, 3, 0);
        } catch (IllegalArgumentException e) {
            System.out.println("refused"); // expect: refused
        }
        System.out.println(levels(new Bidi(new AttributedString("x" + hebrew).getIterator()))); // expect: 011 base 0 runs 0-1:0 1-3:1 mixed
    }

    static String join(String[] parts) {
        StringBuffer text = new StringBuffer();
        for (int i = 0; i < parts.length; i++) text.append(parts[i]);
        return text.toString();
    }
}
