package java.lang.reflect;

/** Wraps what a method or constructor threw when reflection called it. The machine sets the target by position. */
public class InvocationTargetException extends Exception {
    private Throwable target;

    protected InvocationTargetException() { super(null, null); }

    public InvocationTargetException(Throwable target) { this(target, null); }

    public InvocationTargetException(Throwable target, String message) {
        super(message, null);
        this.target = target;
    }

    public Throwable getTargetException() { return target; }

    public Throwable getCause() { return target; }
}
