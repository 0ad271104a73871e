package java.text;

/**
 * The default rules of collation, for Latin text: white space and punctuation, then digits, then each letter with its
 * accented forms and each form with its capital. Also the letters that sort as two, and the composition of a letter
 * and a combining accent into the letter that has it, for a collator that decomposes.
 */
final class DefaultRules {
    static final String TEXT =
        "<' '<'!'<'\"'<'#'<'$'<'%'<'&'<''<'('<')'<'*'<'+'<','<'-'<'.'<'/'<':'<';'<'<'<'='<" +
        "'>'<'?'<'@'<'['<'\\'<']'<'^'<'_'<'`'<'{'<'|'<'}'<'~'<'\u00a0'<'\u00a1'<'\u00a2'<'\u00a3'<'\u00a4'<'\u00a5'<'\u00a6'<" +
        "'\u00a7'<'\u00a8'<'\u00a9'<\u00aa<'\u00ab'<'\u00ac'<'\u00ad'<'\u00ae'<'\u00af'<'\u00b0'<'\u00b1'<\u00b2<\u00b3<'\u00b4'<\u00b5<'\u00b6'<'\u00b7'<'\u00b8'<\u00b9<\u00ba<'\u00bb'<\u00bc<\u00bd<\u00be<'\u00bf" +
        "'<'\u00d7'<'\u00f7'<0<1<2<3<4<5<6<7<8<9<a,A;\u00e1,\u00c1;\u00e0,\u00c0;\u00e2,\u00c2;\u00e4,\u00c4;\u00e3,\u00c3;\u00e5,\u00c5;\u0101,\u0100;\u0103,\u0102;\u0105,\u0104<b,B<c,C;\u00e7," +
        "\u00c7;\u0107,\u0106;\u0109,\u0108;\u010b,\u010a;\u010d,\u010c<d,D;\u010f,\u010e;\u0111,\u0110;\u00f0,\u00d0<e,E;\u00e9,\u00c9;\u00e8,\u00c8;\u00ea,\u00ca;\u00eb,\u00cb;\u0113,\u0112;\u0115,\u0114;\u0117,\u0116;\u0119,\u0118;\u011b,\u011a<f,F<g," +
        "G;\u011d,\u011c;\u011f,\u011e;\u0121,\u0120;\u0123,\u0122<h,H;\u0125,\u0124;\u0127,\u0126<i,I;\u00ed,\u00cd;\u00ec,\u00cc;\u00ee,\u00ce;\u00ef,\u00cf;\u0129,\u0128;\u012b,\u012a;\u012d,\u012c;\u012f,\u012e<j,J;\u0135,\u0134<k,K;\u0137," +
        "\u0136<l,L;\u013a,\u0139;\u013c,\u013b;\u013e,\u013d;\u0140,\u013f;\u0142,\u0141<m,M<n,N;\u00f1,\u00d1;\u0144,\u0143;\u0146,\u0145;\u0148,\u0147<o,O;\u00f3,\u00d3;\u00f2,\u00d2;\u00f4,\u00d4;\u00f6,\u00d6;\u00f5,\u00d5;\u00f8,\u00d8;\u014d," +
        "\u014c;\u014f,\u014e;\u0151,\u0150<p,P<q,Q<r,R;\u0155,\u0154;\u0157,\u0156;\u0159,\u0158<s,S;\u015b,\u015a;\u015d,\u015c;\u015f,\u015e;\u0161,\u0160<t,T;\u0163,\u0162;\u0165,\u0164;\u0167,\u0166<u,U;\u00fa,\u00da;\u00f9," +
        "\u00d9;\u00fb,\u00db;\u00fc,\u00dc;\u0169,\u0168;\u016b,\u016a;\u016d,\u016c;\u016f,\u016e;\u0171,\u0170;\u0173,\u0172<v,V<w,W;\u0175,\u0174<x,X<y,Y;\u00fd,\u00dd;\u00ff,\u0178;\u0177,\u0176<z,Z;\u017a,\u0179;\u017c,\u017b;\u017e," +
        "\u017d<\u00fe,\u00de";

    /** Each letter, the letters that it sorts as, and how far past them its accent puts it. */
    private static final String[] EXPANSIONS = {
        "\u00e6", "ae", "\u00c6", "AE", "\u0153", "oe", "\u0152", "OE", "\u00df", "ss"};

    /** A letter with an accent, then its letter and its combining accent. */
    private static final String COMPOSITIONS =
        "\u00c0A\u0300\u00c1A\u0301\u00c2A\u0302\u00c3A\u0303\u00c4A\u0308\u00c5A\u030a\u00c7C\u0327"
        + "\u00c8E\u0300\u00c9E\u0301\u00caE\u0302\u00cbE\u0308\u00ccI\u0300\u00cdI\u0301\u00ceI\u0302"
        + "\u00cfI\u0308\u00d1N\u0303\u00d2O\u0300\u00d3O\u0301\u00d4O\u0302\u00d5O\u0303\u00d6O\u0308"
        + "\u00d9U\u0300\u00daU\u0301\u00dbU\u0302\u00dcU\u0308\u00ddY\u0301\u00e0a\u0300\u00e1a\u0301"
        + "\u00e2a\u0302\u00e3a\u0303\u00e4a\u0308\u00e5a\u030a\u00e7c\u0327\u00e8e\u0300\u00e9e\u0301"
        + "\u00eae\u0302\u00ebe\u0308\u00eci\u0300\u00edi\u0301\u00eei\u0302\u00efi\u0308\u00f1n\u0303"
        + "\u00f2o\u0300\u00f3o\u0301\u00f4o\u0302\u00f5o\u0303\u00f6o\u0308\u00f9u\u0300\u00fau\u0301"
        + "\u00fbu\u0302\u00fcu\u0308\u00fdy\u0301\u00ffy\u0308";

    private DefaultRules() {}

    static void addExpansions(RuleBasedCollator collator) {
        for (int i = 0; i < EXPANSIONS.length; i += 2) collator.addExpansion(EXPANSIONS[i].charAt(0), EXPANSIONS[i + 1], 1);
    }

    /** Joins each letter and combining accent that one character holds into that character. */
    static String compose(String text) {
        StringBuffer composed = null;
        for (int i = 0; i + 1 < text.length(); i++) {
            char mark = text.charAt(i + 1);
            if (mark < '\u0300' || mark > '\u036f') continue;
            for (int at = 0; at < COMPOSITIONS.length(); at += 3) {
                if (COMPOSITIONS.charAt(at + 1) == text.charAt(i) && COMPOSITIONS.charAt(at + 2) == mark) {
                    if (composed == null) composed = new StringBuffer(text);
                    int shift = text.length() - composed.length();
                    composed.replace(i - shift, i - shift + 2, String.valueOf(COMPOSITIONS.charAt(at)));
                    break;
                }
            }
        }
        return composed == null ? text : composed.toString();
    }
}
