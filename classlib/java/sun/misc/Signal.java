package sun.misc;

/** A signal of the operating system, under the machine's number for it. The class has no static initialiser. */
public final class Signal {
    // What the machine takes and answers in place of a handler's address.
    static final int REFUSED = -1;
    static final int DEFAULT_ACTION = 0;
    static final int IGNORE = 1;
    static final int DISPATCH = 2;

    private static final int SIGNAL_COUNT = 24;

    /** By number: the signals that have a handler, each holding it. Guarded by the class's lock. */
    private static Signal[] handled;

    private final String name;
    private final int number;
    private SignalHandler handler;

    /** The name has no "SIG" in front. */
    public Signal(String name) {
        if (name == null) throw new NullPointerException();
        this.name = name;
        number = findNumber(name);
        if (number < 0) throw new IllegalArgumentException("Unknown signal: " + name);
    }

    public String getName() { return name; }

    public int getNumber() { return number; }

    public boolean equals(Object other) {
        return other instanceof Signal && ((Signal) other).number == number && ((Signal) other).name.equals(name);
    }

    public int hashCode() { return number; }

    public String toString() { return "SIG" + name; }

    /** Installs a handler and answers the previous one. */
    public static synchronized SignalHandler handle(Signal signal, SignalHandler handler) {
        SignalHandler previous = handlerOf(signal.number);
        int previousAction = install(signal, handler);
        if (previousAction == REFUSED) throw new IllegalArgumentException("Signal already used by VM: " + signal);
        if (previousAction == DISPATCH) return previous;
        if (previousAction == IGNORE) return SignalHandler.SIG_IGN;
        return previousAction == DEFAULT_ACTION ? SignalHandler.SIG_DFL : new SystemAction(previousAction);
    }

    /** Installs a handler, unless the machine's options keep the signal from Java code. */
    public static synchronized void handleIfAllowed(Signal signal, SignalHandler handler) { install(signal, handler); }

    private static int install(Signal signal, SignalHandler handler) {
        if (handler == null) throw new NullPointerException();
        int action = handler instanceof SystemAction ? ((SystemAction) handler).action : DISPATCH;
        int previous = register(signal.number, action);
        if (previous == REFUSED) return REFUSED;
        if (handled == null) handled = new Signal[SIGNAL_COUNT];
        signal.handler = handler;
        handled[signal.number] = signal;
        return previous;
    }

    private static SignalHandler handlerOf(int number) {
        return handled == null || number >= SIGNAL_COUNT || handled[number] == null ? null : handled[number].handler;
    }

    public static synchronized void raise(Signal signal) {
        SignalHandler handler = handlerOf(signal.number);
        if (handler == null || handler instanceof SystemAction || !send(signal.number)) {
            throw new IllegalArgumentException("Unhandled signal: " + signal);
        }
    }

    /** Called by the machine's dispatcher thread, which a slow handler must not hold up. */
    private static synchronized void dispatch(int number) {
        final SignalHandler handler = handlerOf(number);
        if (handler == null) return;
        final Signal signal = handled[number];
        Thread thread = new Thread(signal + " handler") {
            public void run() { handler.handle(signal); }
        };
        thread.setDaemon(true);
        thread.start();
    }

    /** A handler that is not Java code. Passing a signal on to it does nothing, as with chained native handlers. */
    static final class SystemAction implements SignalHandler {
        final int action;

        SystemAction(int action) { this.action = action; }

        public void handle(Signal signal) {}
    }

    private static native int findNumber(String name);

    private static native int register(int number, int action);

    private static native boolean send(int number);
}
