package java.util;

/** Wraps a listener to add something to it, such as the name of the property that it listens to. */
public abstract class EventListenerProxy implements EventListener {
    private final EventListener listener;

    public EventListenerProxy(EventListener listener) { this.listener = listener; }

    public EventListener getListener() { return listener; }
}
