// options: -Xverify:all
public class Assignments {
    static String trace = "";
    static long total;
    double amount;
    byte small;
    String text;

    static void show(Object text) { System.out.println(text); }

    static int step(int value) {
        trace += value;
        return value;
    }

    static Assignments nothing() {
        trace += "n";
        return null;
    }

    static void narrowsTheResult() {
        byte b = 127;
        short s = -1;
        char c = 'a';
        int i = 7;
        long l = 1;
        float f = 1;
        b++;
        s >>>= 1;
        c += 1.9;
        i *= 1.5;
        l <<= 65;
        f /= 3L;
        show(b + " " + s + " " + c + " " + i + " " + l + " " + f); // expect: -128 -1 b 10 2 0.33333334
        c = 0;
        i = 1;
        i <<= 33L;
        show((int) --c + " " + (b -= 1) + " " + (i += 40000) + " " + (i -= -32768) + " " + (i -= 200));
        // expect: 65535 127 40002 72770 72570
        boolean flag = true;
        show((flag ^= true) + " " + (flag |= true) + " " + (flag &= false)); // expect: false true false
    }

    static void yieldsValuesFromEveryKindOfVariable() {
        Assignments o = new Assignments();
        long[] longs = {5};
        char[] chars = {'x'};
        show(longs[0]++ + " " + ++longs[0] + " " + (longs[0] *= 3) + " " + (total = longs[0] = 9) + " " + total--);
        // expect: 5 7 21 9 9
        show(o.amount++ + " " + --o.amount + " " + (o.amount += 2.5) + " " + o.small-- + " " + (o.small *= 200));
        // expect: 0.0 0.0 2.5 0 56
        show("" + chars[0]++ + chars[0] + (chars[0] + 0)); // expect: xy121
    }

    static void concatenates() {
        Assignments o = new Assignments();
        String[] strings = {null};
        Object any = new Integer(1);
        char[] noChars = null;
        o.text += null;
        strings[0] += 1 + 2;
        strings[0] += "" + 1 + 2;
        any += "!";
        show((o.text += 'c') + " " + (strings[0] += 2L) + " " + any + " " + noChars); // expect: nullnullc null3122 1! null
        show(("" + new char[] {'a'}).startsWith("[C@") + " " + ('a' + 'b' + "" + 'a' + (1 + 1))); // expect: true 195a2
    }

    static void evaluatesLeftToRightAndOnce() {
        int[][] grid = new int[step(2)][step(3)];
        grid[step(1)][step(0)] += step(4);
        nothing().total += step(5);
        show(trace + " " + grid[1][0] + " " + total); // expect: 23104n5 4 13

        int i = 1;
        int[] cells = {0, 0, 0};
        cells[i] = i = 2;
        i += i++ + ++i;
        show(cells[1] + " " + i + " " + (i = i++) + " " + i); // expect: 2 8 8 8

        trace = "";
        try {
            cells[step(9)] = step(1);
        } catch (ArrayIndexOutOfBoundsException e) {
            try {
                cells[step(8)] += step(2);
            } catch (ArrayIndexOutOfBoundsException again) {
                show(trace); // expect: 918
            }
        }
    }

    static Object[] shared;

    // Each of these stores is legal and bound to fail, and the verifier could tell from the array's origin.
    static void storeWrongly(int way) {
        Object[] numbers = new int[1][];
        Object[][] texts;
        texts = new String[1][1];
        switch (way) {
        case 0: numbers[0] = "x"; break;
        case 1: texts[0][0] = new int[0]; break;
        case 2: ((Object[]) new String[1][])[0] = new Integer[0]; break;
        case 3: (shared = new int[1][])[0] = new long[0]; break;
        default: (true ? new int[1][] : shared)[0] = "x";
        }
    }

    static void checksArrayStoresAtRunTime() {
        int refused = 0;
        for (int way = 0; way < 5; way++) {
            try {
                storeWrongly(way);
            } catch (ArrayStoreException expected) {
                refused++;
            }
        }
        show("refused " + refused); // expect: refused 5
    }

    public static void main(String[] args) {
        narrowsTheResult();
        yieldsValuesFromEveryKindOfVariable();
        concatenates();
        evaluatesLeftToRightAndOnce();
        checksArrayStoresAtRunTime();
    }
}
