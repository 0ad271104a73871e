// options: -Xmx8m -Xcompactgc
// options: -Xmx8m -Xnm1

// Threads pass items through queues whose monitors are bound, moved and freed by collections all the while.
public class MonitorsSurviveCollections {
    static final int ITEMS = 1500;

    static class Cell {
        private int[] item;

        synchronized void put(int[] next) throws InterruptedException {
            while (item != null) wait();
            item = next;
            notifyAll();
        }

        synchronized int[] take() throws InterruptedException {
            while (item == null) wait();
            int[] taken = item;
            item = null;
            notifyAll();
            return taken;
        }
    }

    static class Stage extends Thread {
        final Cell from;
        final Cell to = new Cell();

        Stage(Cell from) {
            this.from = from;
            start();
        }

        public void run() {
            try {
                for (int i = 0; i < ITEMS; i++) {
                    int[] next = new int[1000];
                    next[999] = from == null ? i : from.take()[999] + 1;
                    if (i % 50 == 0) inflate(next);
                    to.put(next);
                }
            } catch (InterruptedException e) {
                System.out.println(e);
            }
        }
    }

    static void inflate(Object object) throws InterruptedException {
        synchronized (object) {
            object.wait(1);
        }
    }

    public static void main(String[] args) throws Exception {
        Cell last = null;
        for (int i = 0; i < 4; i++) last = new Stage(last).to;
        Object[] kept = new Object[10];
        int sum = 0;
        for (int i = 0; i < ITEMS; i++) {
            sum += last.take()[999];
            if (i % 30 != 0) continue;
            int slot = i / 30 % kept.length;
            if (kept[slot] == null) kept[slot] = new Object();
            inflate(kept[slot]);
        }
        System.out.println(sum); // expect: 1128750
    }
}
