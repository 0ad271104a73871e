/**
 * Two threads want the superclass B of a class A that is being defined. The definer is refused it while the other
 * thread waits, and that one is then given it.
 */
public class LateLinker extends PartsLoader implements Runnable {
    private final Thread finder = new Thread(this);
    private boolean finderAsked, definerFailed;

    public synchronized Class loadClass(String name) throws ClassNotFoundException {
        try {
            if (name.equals("B") && !definerFailed) holdUp();
        } catch (InterruptedException e) {
            throw new Error(e);
        }
        return super.loadClass(name);
    }

    private void holdUp() throws InterruptedException, ClassNotFoundException {
        if (Thread.currentThread() != finder) {
            finder.start();
            while (!finderAsked) wait();
            throw new ClassNotFoundException();
        }
        finderAsked = true;
        notifyAll();
        while (!definerFailed) wait();
    }

    public void run() { System.out.println("finder: " + findLoadedClass("A")); }

    public static void main(String[] args) throws Exception {
        LateLinker loader = new LateLinker();
        try {
            loader.loadClass("A");
        } catch (NoClassDefFoundError e) {
            System.out.println("definer: " + e.getMessage());
        }
        synchronized (loader) {
            loader.definerFailed = true;
            loader.notifyAll();
        }
        loader.finder.join();
        System.out.println("again: " + loader.loadClass("A"));
    }
}
