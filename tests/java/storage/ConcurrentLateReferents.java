// Soft references whose constructors run for a long time before they store their referents: the thread's stack is
// scanned and the reference object traced while its referent is still null, and the referent, made afterwards, is
// reachable only through the reference. The program checks every referent it gets back.
//
// options: -Xgcpolicy:optavgpause -Xmx24m
// options: -Xconcurrentlevel1 -Xconcurrentbackground0 -Xmx24m
// options: -Xconcurrentlevel10 -Xconcurrentbackground1 -Xmx24m
import java.lang.ref.SoftReference;

public class ConcurrentLateReferents {
    static final int REFERENCES = 3000;
    static final int LENGTH = 16;
    static Object sink;

    static final class Late extends SoftReference {
        final int id;

        Late(int id) {
            super(churnThenMake(id));
            this.id = id;
        }
    }

    // Allocates enough to refill the allocation cache several times, and only then the referent.
    static int[] churnThenMake(int id) {
        for (int i = 0; i < 120; i++) sink = new int[60];
        int[] referent = new int[LENGTH];
        for (int k = 0; k < LENGTH; k++) referent[k] = id + k;
        return referent;
    }

    static void check(Late reference) {
        if (reference == null) return;
        Object got = reference.get();
        if (got == null) return;
        int[] referent = (int[]) got;
        if (referent.length != LENGTH) throw new Error("damaged referent of " + reference.id);
        for (int k = 0; k < LENGTH; k++) {
            if (referent[k] != reference.id + k) throw new Error("damaged referent of " + reference.id);
        }
    }

    public static void main(String[] args) {
        Late[] references = new Late[REFERENCES];
        for (int id = 0; id < 8 * REFERENCES; id++) {
            references[id % REFERENCES] = new Late(id);
            check(references[(id * 7 + 13) % REFERENCES]);
        }
        for (int index = 0; index < REFERENCES; index++) check(references[index]);
        System.out.println("referents intact");  // expect: referents intact
    }
}
