package java.lang;

/** What {@link Thread#stop()} throws in its victim. It ends a thread without a report. */
public class ThreadDeath extends Error {
    public ThreadDeath() {}
}
