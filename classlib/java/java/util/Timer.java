package java.util;

/**
 * Runs tasks on one background thread, each at its time: once, with a fixed delay between the end of one run and the
 * start of the next, or at a fixed rate from the first planned start. A task that throws ends the timer's thread, and
 * every later use of the timer is refused.
 */
public class Timer {
    private final TreeSet queue = new TreeSet(new Comparator() {
        public int compare(Object one, Object other) {
            Entry a = (Entry) one, b = (Entry) other;
            if (a.time != b.time) return a.time < b.time ? -1 : 1;
            return a.sequence < b.sequence ? -1 : a.sequence == b.sequence ? 0 : 1;
        }
    });
    private final Thread thread;
    private boolean cancelled;
    private long sequence;

    private static final class Entry {
        final TimerTask task;
        final long time;
        final long sequence;

        Entry(TimerTask task, long time, long sequence) {
            this.task = task;
            this.time = time;
            this.sequence = sequence;
        }
    }

    private static int serialNumber;

    private static synchronized int nextSerialNumber() { return serialNumber++; }

    public Timer() { this(false); }

    public Timer(boolean isDaemon) {
        thread = new Thread("Timer-" + nextSerialNumber()) {
            public void run() { runTasks(); }
        };
        thread.setDaemon(isDaemon);
        thread.start();
    }

    public void schedule(TimerTask task, long delay) {
        if (delay < 0) throw new IllegalArgumentException("Negative delay.");
        plan(task, System.currentTimeMillis() + delay, 0);
    }

    public void schedule(TimerTask task, Date time) { plan(task, time.getTime(), 0); }

    public void schedule(TimerTask task, long delay, long period) {
        if (delay < 0) throw new IllegalArgumentException("Negative delay.");
        if (period <= 0) throw new IllegalArgumentException("Non-positive period.");
        plan(task, System.currentTimeMillis() + delay, -period);
    }

    public void schedule(TimerTask task, Date firstTime, long period) {
        if (period <= 0) throw new IllegalArgumentException("Non-positive period.");
        plan(task, firstTime.getTime(), -period);
    }

    public void scheduleAtFixedRate(TimerTask task, long delay, long period) {
        if (delay < 0) throw new IllegalArgumentException("Negative delay.");
        if (period <= 0) throw new IllegalArgumentException("Non-positive period.");
        plan(task, System.currentTimeMillis() + delay, period);
    }

    public void scheduleAtFixedRate(TimerTask task, Date firstTime, long period) {
        if (period <= 0) throw new IllegalArgumentException("Non-positive period.");
        plan(task, firstTime.getTime(), period);
    }

    /** Stops the timer: the task that runs finishes, and no other runs. */
    public void cancel() {
        synchronized (queue) {
            cancelled = true;
            queue.clear();
            queue.notifyAll();
        }
    }

    private void plan(TimerTask task, long time, long period) {
        if (time < 0) throw new IllegalArgumentException("Illegal execution time.");
        synchronized (queue) {
            if (cancelled) throw new IllegalStateException("Timer already cancelled.");
            synchronized (task.lock) {
                if (task.state != TimerTask.VIRGIN) throw new IllegalStateException("Task already scheduled or cancelled");
                task.nextExecutionTime = time;
                task.period = period;
                task.state = TimerTask.SCHEDULED;
            }
            queue.add(new Entry(task, time, sequence++));
            queue.notifyAll();
        }
    }

    private void runTasks() {
        try {
            for (;;) {
                TimerTask task;
                synchronized (queue) {
                    while (queue.isEmpty() && !cancelled) queue.wait();
                    if (cancelled) return;
                    Entry next = (Entry) queue.first();
                    long now = System.currentTimeMillis();
                    if (next.time > now) {
                        queue.wait(next.time - now);
                        continue;
                    }
                    queue.remove(next);
                    task = next.task;
                    synchronized (task.lock) {
                        if (task.state == TimerTask.CANCELLED) continue;
                        if (task.period == 0) {
                            task.state = TimerTask.EXECUTED;
                        } else {
                            long following = task.period < 0 ? now - task.period : next.time + task.period;
                            task.nextExecutionTime = following;
                            queue.add(new Entry(task, following, sequence++));
                        }
                    }
                }
                task.run();
            }
        } catch (InterruptedException e) {
        } finally {
            synchronized (queue) {
                cancelled = true;
                queue.clear();
            }
        }
    }
}
