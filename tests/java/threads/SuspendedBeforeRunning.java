// A thread suspended as soon as it is started runs none of its code until it is resumed, and then runs it all.
public class SuspendedBeforeRunning {
    static volatile int ran;

    public static void main(String[] args) throws Exception {
        int early = 0;
        for (int i = 0; i < 20; i++) {
            ran = 0;
            Thread thread = new Thread() {
                public void run() {
                    ran = 1;
                }
            };
            thread.start();
            thread.suspend();
            Thread.sleep(20);
            if (ran != 0) early++;
            thread.resume();
            thread.join();
            if (ran != 1) System.out.println("round " + i + ": the thread never ran");
        }
        System.out.println("threads that ran while suspended: " + early); // expect: threads that ran while suspended: 0
    }
}
