// options: -Xverify:all -ea -da:Quiet
public class Assertions {
    static int evaluations;

    static boolean fails() {
        evaluations++;
        return false;
    }

    static void check(int which) {
        assert which != 0;
        assert which != 1 : (byte) -1;
        assert which != 2 : 'c';
        assert which != 3 : 1L << 40;
        assert which != 4 : 0.5f;
        assert which != 5 : new StringBuffer("object");
        assert true : fails();
    }

    public static void main(String[] args) {
        String messages = "";
        for (int i = 0; i < 7; i++) {
            try {
                check(i);
                messages += "passed";
            } catch (AssertionError e) {
                messages += e.getMessage() + " ";
            }
        }
        System.out.println(messages); // expect: null -1 c 1099511627776 0.5 object passed

        Quiet.Nested.check();
        System.out.println(evaluations); // expect: 0
    }
}

class Quiet {
    // A nested class follows the setting of its top-level class.
    static class Nested {
        static void check() { assert Assertions.fails() : Assertions.fails(); }
    }
}
