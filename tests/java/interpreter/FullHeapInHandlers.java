// options: -Xmx4m
// stress: no
// expect-error: JVMST109

/** With no room for an exception object, no catch clause is handed an object of the wrong class. */
public class FullHeapInHandlers {
    static class Link {
        Link next;
    }

    static Link kept;
    static int zero;

    static int divide() {
        try {
            return 1 / zero;
        } catch (ArithmeticException caught) {
            Object object = caught;
            return object instanceof ArithmeticException ? 1 : 2;
        } catch (OutOfMemoryError instead) {
            return 3;
        }
    }

    public static void main(String[] args) {
        int withRoom = divide();
        try {
            for (;;) {
                Link link = new Link();
                link.next = kept;
                kept = link;
            }
        } catch (OutOfMemoryError full) {
            int withoutRoom = divide();
            kept = null;
            System.out.println(withRoom + " " + withoutRoom); // expect: 1 3
        }
    }
}
