// expect: main ends
// expect: caught by the group: late
// expect: the user thread outlived main
public class LastUserThread {
    public static void main(String[] args) {
        Thread daemon = new Thread() {
            public void run() {
                for (;;) new StringBuffer(100).append("garbage");
            }
        };
        daemon.setDaemon(true);
        daemon.start();

        final Thread main = Thread.currentThread();
        ThreadGroup group = new ThreadGroup("watchful") {
            public void uncaughtException(Thread thread, Throwable thrown) {
                System.out.println("caught by the group: " + thrown.getMessage());
            }
        };
        final Thread failing = follow(group, main, null);
        follow(null, failing, "the user thread outlived main");
        System.out.println("main ends");
    }

    static Thread follow(ThreadGroup group, final Thread leader, final String farewell) {
        Thread follower = new Thread(group, "follower") {
            public void run() {
                try {
                    leader.join();
                    sleep(30);
                } catch (InterruptedException e) {
                    System.out.println(e);
                }
                if (farewell == null) throw new IllegalStateException("late");
                System.out.println(farewell);
            }
        };
        follower.start();
        return follower;
    }
}
