// options: -Xcompactgc
// options: -Xverify:all
/** Gaps are filled and closed by moving fields, which must neither overlap nor be lost to the collector. */
public class FieldLayout {
    static class Swapped { Object first; long wide; }
    static class OnlyWide extends Swapped { long alone; }
    static class Filled extends OnlyWide { int small; Object link; double real; Filled next; byte tiny; }

    static Filled make(int n, Filled next) {
        Filled made = new Filled();
        made.first = "first" + n;
        made.wide = ~(long) n;
        made.alone = (long) n << 32 | n;
        made.small = -n;
        made.link = new int[] {n};
        made.real = n + 0.5;
        made.next = next;
        made.tiny = (byte) n;
        return made;
    }

    static boolean isIntact(Filled f, int n) {
        return f.first.equals("first" + n) && f.wide == ~(long) n && f.alone == ((long) n << 32 | n) && f.small == -n
            && ((int[]) f.link)[0] == n && f.real == n + 0.5 && f.tiny == (byte) n;
    }

    public static void main(String[] args) {
        Filled list = null;
        for (int n = 1; n <= 500; n++) {
            make(0, null);
            list = make(n, list);
        }
        System.gc();
        int intact = 0;
        for (int n = 500; list != null; list = list.next, n--) {
            if (isIntact(list, n)) intact++;
        }
        System.out.println(intact); // expect: 500
    }
}
