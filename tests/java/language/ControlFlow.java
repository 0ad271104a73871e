// options: -Xverify:all
public class ControlFlow {
    static final boolean NEVER = false;

    static void show(Object text) { System.out.println(text); }

    static String dense(char c) {
        String path = "";
        switch (c) {
            case 'a': path += "a";
            default: path += "?";
            case 'b': path += "b"; break;
            case 101:
        }
        return path;
    }

    static int sparse(int key) {
        switch (key) {
            case Integer.MAX_VALUE: int shared = 1; return shared;
            case Integer.MIN_VALUE: shared = 2; return shared;
            case -1: return 3;
        }
        switch (key) {}
        switch (key) { case Integer.MAX_VALUE - 1: return 4; }
        return 0;
    }

    static String labels() {
        String path = "";
        outer: again:
        for (int i = 0, j; i < 4; i++, path += ";") {
            j = 0;
            do {
                switch (i) {
                    case 0: continue outer;
                    case 1: continue;
                    case 3: break again;
                }
                block: {
                    if (j == 0) break block;
                    path += "x";
                }
                path += i;
            } while (++j < 2);
        }
        return path;
    }

    // Legal only by the finer rules of definite assignment, which the generated code must bear out to the verifier.
    static int assigned(boolean flag, int n) {
        int a, b, c, d, never;
        final int once;
        if (!(flag && (a = n) > 0)) a = -1;
        if (flag ? (b = 1) > 0 : false) a += b;
        while (true) {
            c = 10;
            if (n > 0 || true) break;
        }
        if (NEVER) a = never;
        if (flag && NEVER) a = never;
        while (flag && NEVER) a = never;
        boolean value = NEVER && never > 0;
        for (;;) {
            once = 100;
            break;
        }
        if (NEVER || (d = 1000) < 0) return 0;
        return a + c + d + once;
    }

    static String compare(double x, float y) {
        return "" + (x < y ? 1 : 0) + (x <= y ? 1 : 0) + (x > y ? 1 : 0) + (x >= y ? 1 : 0) + (!(y < 1) ? 1 : 0)
            + (!(y >= 1) ? 1 : 0) + (x == x ? 1 : 0);
    }

    public static void main(String[] args) {
        show(dense('a') + " " + dense('b') + " " + dense('c') + " " + dense('e') + "."); // expect: a?b b ?b .
        show("" + sparse(Integer.MAX_VALUE) + sparse(Integer.MIN_VALUE) + sparse(-1) + sparse(0x7FFFFFFE) + sparse(5));
        // expect: 12340
        show(labels()); // expect: ;;2x2;
        show(assigned(true, 2) + " " + assigned(false, 2)); // expect: 1113 1109
        show(compare(0, 1) + " " + compare(Double.NaN, Float.NaN)); // expect: 1100101 0000110
    }
}
