import java.io.File;
import java.io.InputStream;

// A thread blocked in a call of the system, here a read from a pipe that stays empty, is suspended there and resumed,
// and the world stops around it, without delay.
public class BlockedInTheSystem {
    static volatile boolean reading;

    public static void main(String[] args) throws Exception {
        if (args.length > 0) {
            System.out.println("ready");
            System.out.flush();
            System.in.read();  // until the parent closes the pipe
            return;
        }
        String java = System.getProperty("java.home") + File.separator + "bin" + File.separator + "java";
        final Process child = Runtime.getRuntime().exec(
                new String[] {java, "-cp", System.getProperty("java.class.path"), "BlockedInTheSystem", "child"});
        Thread reader = new Thread() {
            public void run() {
                try {
                    InputStream out = child.getInputStream();
                    while (out.read() != '\n') {}
                    reading = true;
                    System.out.println("then " + out.read());
                } catch (Exception e) {
                    System.out.println(e);
                }
            }
        };
        reader.start();
        while (!reading) Thread.sleep(10);
        Thread.sleep(100);
        for (int i = 0; i < 10; i++) {
            reader.suspend();
            if (i % 4 == 0) System.gc();
            reader.resume();
        }
        System.out.println("suspended and resumed"); // expect: suspended and resumed
        child.getOutputStream().close();
        reader.join();
        System.out.println("child: " + child.waitFor()); // expect: then -1
        // expect: child: 0
    }
}
