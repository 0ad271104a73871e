// A thread suspended as soon as it is started runs none of its code until it is resumed, and then runs it all. It may
// run before the suspension takes hold; it must not begin between the suspension and the resumption.
public class SuspendedBeforeRunning {
    static volatile boolean suspended;
    static volatile int beganWhileSuspended, ran;

    public static void main(String[] args) throws Exception {
        for (int i = 0; i < 20; i++) {
            Thread thread = new Thread() {
                public void run() {
                    if (suspended) beganWhileSuspended++;
                    ran++;
                }
            };
            thread.start();
            thread.suspend();
            suspended = true;
            Thread.sleep(20);
            suspended = false;
            thread.resume();
            thread.join();
        }
        System.out.println("threads that began while suspended: " + beganWhileSuspended); // expect: threads that began while suspended: 0
        System.out.println("threads that ran: " + ran); // expect: threads that ran: 20
    }
}
