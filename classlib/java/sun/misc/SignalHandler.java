package sun.misc;

/** Reacts to a signal, on a thread of its own. */
public interface SignalHandler {
    SignalHandler SIG_DFL = new Signal.SystemAction(Signal.DEFAULT_ACTION);
    SignalHandler SIG_IGN = new Signal.SystemAction(Signal.IGNORE);

    void handle(Signal signal);
}
