// Structures that are too long, too wide and too deep for a mark stack survive, while other threads allocate.
//
// options: -Xms48m -Xgcthreads1
// options: -Xms48m -Xgcthreads4 -Xparroot -Xnoclassgc
public class DeepStructures extends Thread {
    static volatile boolean done;

    static final class Link {
        Object before;
        Link next;
        Object after;
        int value;
    }

    static Link chain(int length, boolean withTeeth) {
        Link head = null;
        for (int i = 1; i <= length; i++) {
            Link link = new Link();
            link.next = head;
            link.value = i;
            if (withTeeth) {
                link.before = new int[] {i};
                link.after = new Object[] {new int[] {i}};
            }
            head = link;
        }
        return head;
    }

    static long sum(Link link) {
        long sum = 0;
        for (; link != null; link = link.next) {
            sum += link.value;
            if (link.before != null) sum += ((int[]) link.before)[0] + ((int[]) ((Object[]) link.after)[0])[0];
        }
        return sum;
    }

    static Object tree(int depth, int width) {
        if (depth == 0) return new int[] {1};
        Object[] children = new Object[width];
        for (int i = 0; i < width; i++) children[i] = tree(depth - 1, 3);
        return children;
    }

    static int leaves(Object tree) {
        if (tree instanceof int[]) return ((int[]) tree)[0];
        int count = 0;
        for (int i = 0; i < ((Object[]) tree).length; i++) count += leaves(((Object[]) tree)[i]);
        return count;
    }

    public void run() {
        while (!done) {
            if (sum(chain(50, true)) != 3 * 1275) throw new Error("a young chain is damaged");
            Thread.yield();
        }
    }

    public static void main(String[] args) throws InterruptedException {
        Link list = chain(1000000, false);
        Link comb = chain(30000, true);
        Object tree = tree(4, 5000);

        Thread[] allocators = new Thread[8];
        for (int i = 0; i < allocators.length; i++) (allocators[i] = new DeepStructures()).start();
        for (int i = 0; i < 3; i++) {
            System.gc();
            Thread.sleep(20);
        }
        done = true;
        for (int i = 0; i < allocators.length; i++) allocators[i].join();

        System.out.println(sum(list));  // expect: 500000500000
        System.out.println(sum(comb));  // expect: 1350045000
        System.out.println(leaves(tree));  // expect: 135000
    }
}
