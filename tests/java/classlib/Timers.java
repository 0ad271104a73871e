import java.util.*;

/** Tasks that a timer runs once, again and again, and no more once cancelled; and bundles made of lists. */
public class Timers {
    public static class Greetings extends ListResourceBundle {
        protected Object[][] getContents() { return new Object[][] {{"hello", "hi"}, {"count", new Integer(3)}}; }
    }

    public static void main(String[] args) throws Exception {
        final List ran = Collections.synchronizedList(new ArrayList());
        Timer timer = new Timer(true);
        final Object done = new Object();
        TimerTask repeated = new TimerTask() {
            int runs;

            public void run() {
                ran.add("repeat " + ++runs);
                if (runs == 3) {
                    cancel();
                    synchronized (done) {
                        done.notifyAll();
                    }
                }
            }
        };
        timer.schedule(new TimerTask() {
            public void run() { ran.add("once"); }
        }, 0);
        synchronized (done) {
            timer.schedule(repeated, 20, 5);
            done.wait(60000);
        }
        Thread.sleep(30);
        System.out.println(ran); // expect: [once, repeat 1, repeat 2, repeat 3]
        System.out.println(repeated.cancel()); // expect: false
        try {
            timer.schedule(repeated, 1);
        } catch (IllegalStateException e) {
            System.out.println(e.getMessage()); // expect: Task already scheduled or cancelled
        }
        try {
            timer.schedule(new TimerTask() {
                public void run() {}
            }, -1);
        } catch (IllegalArgumentException e) {
            System.out.println(e.getMessage()); // expect: Negative delay.
        }
        timer.cancel();
        try {
            timer.schedule(new TimerTask() {
                public void run() {}
            }, 1);
        } catch (IllegalStateException e) {
            System.out.println(e.getMessage()); // expect: Timer already cancelled.
        }

        ResourceBundle bundle = ResourceBundle.getBundle("Timers$Greetings");
        System.out.println(bundle.getString("hello") + " " + bundle.getObject("count") + " " + Collections.list(bundle.getKeys())); // expect: hi 3 [hello, count]
        try {
            bundle.getString("missing");
        } catch (MissingResourceException e) {
            System.out.println(e.getKey()); // expect: missing
        }
    }
}
