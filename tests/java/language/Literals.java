// options: -Xverify:all
public class Literals {
    static void show(Object text) { System.out.println(text); }

    public static void main(String[] args) {
        show(-2147483648 + " " + 0x80000000 + " " + 037777777777 + " " + -9223372036854775808L + " " + 0xFFFFFFFFL);
        // expect: -2147483648 -2147483648 -1 -9223372036854775808 4294967295
        show(1e1 + " " + .5f + " " + 09.5 + " " + 1.E2d + " " + 1.4e-45f + " " + 4.9e-324 + " " + (0x1e+1));
        // expect: 10.0 0.5 9.5 100.0 1.4E-45 4.9E-324 31

        String escapes = "\0\7\77\377\400\b\t\n\f\r\"\'\\";
        StringBuffer codes = new StringBuffer();
        for (int i = 0; i < escapes.length(); i++) codes.append(i == 0 ? "" : " ").append((int) escapes.charAt(i));
        show(codes); // expect: 0 7 63 255 32 48 8 9 10 12 13 34 39 92

        // Escapes are replaced before anything else is read: they spell names, close strings and end comments.
        int \u0061b\uuu0063 = 1, größe = 2;
        // \u000a abc += größe;
        show(abc + " " + "a\u0022.length() + \u0022b".length()); // expect: 3 11
        show("\\u0041".length() + " " + "é€𝄞".length() + " " + (int) "€".charAt(0)); // expect: 6 4 8364

        int enum = 7, a[] = {1,}, b[][] = {{,}, {}, {2, 3}};
        show((enum) - 1 + " " + (int) -1.5 + " " + (a)[0] + " " + b[2].length + " " + (enum---1)); // expect: 6 -1 1 2 6
    }
}
