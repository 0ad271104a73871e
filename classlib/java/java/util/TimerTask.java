package java.util;

/** A task that a Timer runs once or again and again. */
public abstract class TimerTask implements Runnable {
    static final int VIRGIN = 0;
    static final int SCHEDULED = 1;
    static final int EXECUTED = 2;
    static final int CANCELLED = 3;

    final Object lock = new Object();
    int state = VIRGIN;
    long nextExecutionTime;
    /** Milliseconds between runs: positive from each planned start, negative from each actual one, 0 once only. */
    long period;

    protected TimerTask() {}

    public abstract void run();

    /** Answers whether this stopped a run that was still to come. */
    public boolean cancel() {
        synchronized (lock) {
            boolean pending = state == SCHEDULED;
            state = CANCELLED;
            return pending;
        }
    }

    /** The planned start of the latest run. */
    public long scheduledExecutionTime() {
        synchronized (lock) {
            return period < 0 ? nextExecutionTime + period : nextExecutionTime - period;
        }
    }
}
