// options:
// options: -Xdebug

/** An instruction that ran while its class was being initialised must still notice that the initialiser then failed. */
public class SitesUsedByFailedInitializer {
    static class Doomed {
        static int field;

        static {
            for (int site = 0; site < 4; site++) use(site);
            if (field == 5) throw new IllegalStateException();
        }

        static void method() {}
    }

    static void use(int site) {
        if (site == 0) Doomed.field = 5;
        if (site == 1) System.out.println(Doomed.field); // expect: 5
        if (site == 2) Doomed.method();
        if (site == 3) new Doomed();
    }

    public static void main(String[] args) {
        try {
            Doomed.method();
        } catch (ExceptionInInitializerError expected) {
            System.out.println(expected.getException()); // expect: java.lang.IllegalStateException
        }
        int refused = 0;
        for (int site = 0; site < 4; site++) {
            try {
                use(site);
            } catch (NoClassDefFoundError expected) {
                refused++;
            }
        }
        System.out.println(refused); // expect: 4
    }
}
