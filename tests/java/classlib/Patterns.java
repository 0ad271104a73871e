import java.util.regex.*;

/** Regular expressions: what find() finds, with its groups; the String shortcuts; and the refused patterns. */
public class Patterns {
    /** Every match of {@code regex} in {@code text}: [start,end group1 group2 ...]. */
    static void show(String regex, String text) { show(Pattern.compile(regex), text); }

    static void show(Pattern pattern, String text) {
        Matcher matcher = pattern.matcher(text);
        StringBuffer out = new StringBuffer();
        while (matcher.find()) {
            out.append('[').append(matcher.start()).append(',').append(matcher.end());
            for (int group = 1; group <= matcher.groupCount(); group++) out.append(' ').append(matcher.group(group));
            out.append(']');
        }
        System.out.println(out.length() == 0 ? "none" : out.toString());
    }

    static void refuse(String regex) {
        try {
            Pattern.compile(regex);
            System.out.println("accepted " + regex);
        } catch (PatternSyntaxException refused) {
            System.out.println(refused.getDescription() + " at " + refused.getIndex() + " of " + refused.getPattern());
        }
    }

    static void print(String[] pieces) {
        StringBuffer out = new StringBuffer().append(pieces.length);
        for (int i = 0; i < pieces.length; i++) out.append(" [").append(pieces[i]).append(']');
        System.out.println(out);
    }

    public static void main(String[] args) {
        // Backtracking: the leftmost match, and within it the first alternative that lets the rest match.
        show("a*b", "aaab xb b"); // expect: [0,4][6,7][8,9]
        show("(a|ab)(c|bcd)(d*)", "abcd"); // expect: [0,4 a bcd ]
        show("(a+)+b", "aaab"); // expect: [0,4 aaa]
        show("(\\w+)@(\\w+)\\.com", "joe@site.com, ann@web.com"); // expect: [0,12 joe site][14,25 ann web]
        show("(a)|b", "ab"); // expect: [0,1 a][1,2 null]
        show("(\\d)\\1", "1122 34 55"); // expect: [0,2 1][2,4 2][8,10 5]
        // Empty matches: find() moves one character on after each.
        show("x*", "axxb"); // expect: [0,0][1,3][3,3][4,4]
        show("", "ab"); // expect: [0,0][1,1][2,2]
        // Greedy, reluctant and possessive repetition; atomic groups.
        show("a{2,3}", "aaaaaaa"); // expect: [0,3][3,6]
        show("a{2,3}?", "aaaaa"); // expect: [0,2][2,4]
        show("<.+?>", "<a><b>"); // expect: [0,3][3,6]
        show("(ab)*?c", "ababc"); // expect: [0,5 ab]
        show("a++a", "aaaa"); // expect: none
        show("(?>a+)b", "aaab"); // expect: [0,4]
        show("(?:ab|a)+?c", "aabc"); // expect: [0,4]
        // A group that begins or ends with one character is still the whole group, repeated or beside a literal.
        show("(\\d+)(?:\\.\\d+)?", "3.14 7"); // expect: [0,4 3][5,6 7]
        show("(?:[ab]c)?d", "acd ad"); // expect: [0,3][5,6]
        show("a(?:b\\d)c", "ab1c abc"); // expect: [0,4]
        show("(?:\\dx)y", "1xy xy"); // expect: [0,3]
        show("(?:(\\w+)@)?([\\w.]+)(?::(\\d+))?", "ann@host.example:80 web"); // expect: [0,19 ann host.example 80][20,23 null web null]
        // Classes: ranges, negation, nesting, intersection, escapes and named sets.
        show("[^abc]+", "abcdefabc"); // expect: [3,6]
        show("[a-c&&[b-d]]+", "abcdabcd"); // expect: [1,3][5,7]
        show("[\\w&&[^\\d]]+", "ab12cd"); // expect: [0,2][4,6]
        show("[a-z[0-3]]+", "ab3x9"); // expect: [0,4]
        show("\\p{Upper}\\p{Lower}*", "Hello World"); // expect: [0,5][6,11]
        show("\\p{Lu}\\P{Lu}", "aBcDE"); // expect: [1,3]
        show("[\\s\\d]+", "a 1\t2b"); // expect: [1,5]
        show("\\S+", " ab  c "); // expect: [1,3][5,6]
        // Anchors and boundaries, with and without MULTILINE.
        show("^.*$", "line1\nline2"); // expect: none
        show("(?m)^\\w+$", "one\ntwo\r\nthree"); // expect: [0,3][4,7][9,14]
        show("$", "ab\n"); // expect: [2,2][3,3]
        show("\\Z", "ab\r\n"); // expect: [2,2][4,4]
        show("\\z", "ab\n"); // expect: [3,3]
        show("\\bfoo\\b", "foo food foo"); // expect: [0,3][9,12]
        show("\\Bo", "oboe"); // expect: [2,3]
        show("\\Ga", "aab"); // expect: [0,1][1,2]
        // Look-ahead and look-behind, positive and negative.
        show("\\w+(?=!)", "hi! yo"); // expect: [0,2]
        show("\\d(?!px)", "3px 4em"); // expect: [4,5]
        show("(?<=\\$)\\d+", "cost $42 or 7"); // expect: [6,8]
        show("(?<!\\$)\\b\\d+", "cost $42 or 7"); // expect: [12,13]
        // Flags, inline and given to compile().
        show("(?i)hello", "HeLLo hello"); // expect: [0,5][6,11]
        show("a(?i:b)c", "aBc abC"); // expect: [0,3]
        show(Pattern.compile("A.B", Pattern.CASE_INSENSITIVE | Pattern.DOTALL), "a\nb"); // expect: [0,3]
        // A negated class leaves out both cases of what it names.
        show("(?i)[^a]+", "xAay"); // expect: [0,1][3,4]
        show(Pattern.compile("[^b-d]+", Pattern.CASE_INSENSITIVE), "aBcDe"); // expect: [0,1][4,5]
        show("(?i)[a-z&&[^aeiou]]+", "bAcE"); // expect: [0,1][2,3]
        show("a.b", "a\nb axb"); // expect: [4,7]
        show(Pattern.compile("a.b", Pattern.UNIX_LINES), "a\rb"); // expect: [0,3]
        show(Pattern.compile(" a b # the rest\n c", Pattern.COMMENTS), "abc"); // expect: [0,3]
        // Character escapes and quoting.
        show("\\t\\x41\\u0042\\0103\\cJ", "\tABC\n"); // expect: [0,5]
        show("\\Qa.b\\E+", "a.bbb a.b"); // expect: [0,5][6,9]
        show("x\\Q|)*\\E|y", "x|)* y"); // expect: [0,4][5,6]
        show("\\.\\*", "a.*b"); // expect: [1,3]

        Matcher matcher = Pattern.compile("(\\w+)=(\\d*)").matcher("a=1 b= c=3");
        StringBuffer swapped = new StringBuffer();
        while (matcher.find()) matcher.appendReplacement(swapped, "$2:$1\\$");
        System.out.println(matcher.appendTail(swapped)); // expect: 1:a$ :b$ 3:c$
        System.out.println(matcher.reset().lookingAt() + " " + matcher.group(2) + " " + matcher.matches()); // expect: true 1 false
        System.out.println(Pattern.compile("a(b)?").matcher("a").matches() + " " + "2004-05-06".matches("\\d{4}(-\\d\\d){2}")); // expect: true true
        System.out.println("a1b22c".replaceAll("\\d+", "<$0>") + " " + "xx".replaceFirst("(x)", "$1$1") + " " + "abc".replaceAll("z", "-")); // expect: a<1>b<22>c xxx abc
        System.out.println(Pattern.compile("(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)").matcher("abcdefghij").replaceAll("$10$11")); // expect: ja1
        print("a,b,,c,,".split(",")); // expect: 4 [a] [b] [] [c]
        print("boo:and:foo".split("o", -1)); // expect: 5 [b] [] [:and:f] [] []
        print("boo:and:foo".split("o", 2)); // expect: 2 [b] [o:and:foo]
        print(",a".split(",")); // expect: 2 [] [a]
        print("abc".split("")); // expect: 4 [] [a] [b] [c]
        print("none".split(";")); // expect: 1 [none]
        print(Pattern.compile("\\s*,\\s*").split("x , y,z ")); // expect: 3 [x] [y] [z ]

        refuse("(ab"); // expect: Unclosed group at 3 of (ab
        refuse("ab)"); // expect: Unmatched closing ')' at 2 of ab)
        refuse("*a"); // expect: Dangling meta character '*' at 0 of *a
        refuse("[a-"); // expect: Unclosed character class at 2 of [a-
        refuse("a{2,1}"); // expect: Illegal repetition range at 1 of a{2,1}
        refuse("a{x}"); // expect: Illegal repetition at 1 of a{x}
        refuse("\\k"); // expect: Illegal/unsupported escape sequence at 1 of \k
        refuse("(?q)"); // expect: Unknown inline modifier at 2 of (?q)
        refuse("\\p{Nope}"); // expect: Unknown character property name {Nope} at 0 of \p{Nope}
        refuse("[z-a]"); // expect: Illegal character range at 3 of [z-a]
        refuse("\\x4"); // expect: Illegal hexadecimal escape sequence at 3 of \x4
        try {
            matcher.reset().group();
        } catch (IllegalStateException beforeAnyMatch) {
            System.out.println(beforeAnyMatch.getMessage()); // expect: No match found
        }
        try {
            "a".replaceAll("a", "$2");
        } catch (IndexOutOfBoundsException noSuchGroup) {
            System.out.println(noSuchGroup.getMessage()); // expect: No group 2
        }
        try {
            "a".replaceAll("a", "$x");
        } catch (IllegalArgumentException notAGroup) {
            System.out.println(notAGroup.getMessage()); // expect: Illegal group reference
        }
        String message = new PatternSyntaxException("Bad", "ab", 1).getMessage();
        System.out.println(message.replaceAll(System.getProperty("line.separator"), "|")); // expect: Bad near index 1|ab| ^
    }
}
