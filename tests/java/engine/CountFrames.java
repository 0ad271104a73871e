public class CountFrames extends Thread {
    static volatile boolean done;

    // Half of these calls go through native code, so that both kinds of frame come and go.
    static void dive(int depth) throws Exception {
        if (depth % 2 == 1) {
            CountFrames.class.getDeclaredMethod("dive", new Class[] {int.class}).invoke(null, new Object[] {new Integer(depth - 1)});
        } else if (depth > 0) {
            dive(depth - 1);
        }
    }

    public void run() {
        try {
            while (!done) dive(20);
        } catch (Exception e) {
            System.out.println(e);
        }
    }

    public static void main(String[] args) throws Exception {
        System.out.println(Thread.currentThread().countStackFrames()); // expect: 1
        Thread busy = new CountFrames();
        System.out.println(busy.countStackFrames()); // expect: 0

        busy.start();
        int most = 0;
        // Each count holds the busy thread still; past the first counts the loop pauses, so that a loaded machine
        // still lets the thread run deep enough between them.
        for (int i = 0; i < 300 || most < 5; i++) {
            most = Math.max(most, busy.countStackFrames());
            if (i >= 300) Thread.sleep(1);
        }
        done = true;
        while (busy.isAlive()) busy.countStackFrames();
        System.out.println((most < 100) + " " + busy.countStackFrames()); // expect: true 0
    }
}
