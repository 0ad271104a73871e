// More threads than there are lock idents.
public class ThreadsInTurn extends Thread {
    static int ran;

    public synchronized void run() { ran++; }

    public static void main(String[] args) throws Exception {
        for (int i = 0; i < 40000; i++) {
            Thread thread = new ThreadsInTurn();
            thread.start();
            thread.join();
        }
        System.out.println(ran); // expect: 40000
    }
}
