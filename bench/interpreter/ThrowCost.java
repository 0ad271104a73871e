/** Repeats an empty loop, an empty call, or a throw of an existing exception that is caught one frame up. */
public class ThrowCost {
    static final RuntimeException PREPARED = new IllegalStateException();

    static void nothing() {}

    static void fail() {
        throw PREPARED;
    }

    public static void main(String[] args) {
        int rounds = Integer.parseInt(args[1]);
        if (args[0].equals("loop")) {
            for (int i = 0; i < rounds; i++) {}
        } else if (args[0].equals("call")) {
            for (int i = 0; i < rounds; i++) nothing();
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
