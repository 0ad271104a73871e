/** Needs host memory for classes, verification, a thread, a monitor, reflection, an exception and a collection. */
public class SmallProgram implements Runnable {
    public synchronized void run() {
        notifyAll();
    }

    public static void main(String[] args) throws Exception {
        SmallProgram program = (SmallProgram) Class.forName("SmallProgram").newInstance();
        Thread thread = new Thread(program);
        thread.start();
        thread.join();
        try {
            SmallProgram.class.getMethod("wait", null).invoke(program, null);
        } catch (java.lang.reflect.InvocationTargetException notTheOwner) {
            System.gc();
        }
        System.out.println("done");
    }
}
