/** Repeats an empty loop, a call of a method that counts, or a throw of an existing exception that is caught one frame up.
 * The counting method has a body that the call must run, so that the call is a yardstick of a real call's cost. */
public class ThrowCost {
    static final RuntimeException PREPARED = new IllegalStateException();

    static int counted;

    static void count() {
        counted++;
    }

    static void fail() {
        throw PREPARED;
    }

    public static void main(String[] args) {
        int rounds = Integer.parseInt(args[1]);
        if (args[0].equals("loop")) {
            for (int i = 0; i < rounds; i++) {}
        } else if (args[0].equals("call")) {
            for (int i = 0; i < rounds; i++) count();
        } else {
            for (int i = 0; i < rounds; i++) {
                try {
                    fail();
                } catch (RuntimeException caught) {
                    if (caught != PREPARED) throw caught;
                }
            }
        }
    }
}
