package java.lang;

import java.io.PrintStream;
import java.io.PrintWriter;
import java.io.Serializable;

/**
 * The root of all errors and exceptions.
 *
 * <p>The machine knows the four fields by position, and raises exceptions without running a constructor, so all-null
 * is a valid state. It also initialises throwable classes when stack or heap has run out: none has a static
 * initialiser.
 */
public class Throwable implements Serializable {
    private static final long serialVersionUID = -3042686055658047285L;

    private transient Object backtrace;
    private String detailMessage;
    /** Null until a cause is given; the throwable itself stands for a cause given as null. */
    private Throwable cause;
    /** The backtrace as objects, made on demand. The machine clears it when it records a new backtrace. */
    private StackTraceElement[] stackTrace;

    public Throwable() { fillInStackTrace(); }

    public Throwable(String message) {
        fillInStackTrace();
        detailMessage = message;
    }

    public Throwable(String message, Throwable cause) {
        fillInStackTrace();
        detailMessage = message;
        this.cause = cause == null ? this : cause;
    }

    public Throwable(Throwable cause) { this(cause == null ? null : cause.toString(), cause); }

    public String getMessage() { return detailMessage; }

    public String getLocalizedMessage() { return getMessage(); }

    public Throwable getCause() { return cause == this ? null : cause; }

    public synchronized Throwable initCause(Throwable cause) {
        if (this.cause != null) throw new IllegalStateException("Can't overwrite cause");
        if (cause == this) throw new IllegalArgumentException("Self-causation not permitted");
        this.cause = cause == null ? this : cause;
        return this;
    }

    public String toString() {
        String message = getLocalizedMessage();
        return message == null ? getClass().getName() : getClass().getName() + ": " + message;
    }

    public synchronized native Throwable fillInStackTrace();

    public StackTraceElement[] getStackTrace() { return (StackTraceElement[]) frames().clone(); }

    public void setStackTrace(StackTraceElement[] trace) {
        StackTraceElement[] copy = (StackTraceElement[]) trace.clone();
        for (int i = 0; i < copy.length; i++) {
            if (copy[i] == null) throw new NullPointerException("stackTrace[" + i + "]");
        }
        stackTrace = copy;
    }

    public void printStackTrace() { printStackTrace(System.err); }

    public void printStackTrace(PrintStream out) {
        synchronized (out) {
            printReport(out);
        }
    }

    public void printStackTrace(PrintWriter out) {
        synchronized (out) {
            printReport(out);
        }
    }

    /** Prints this throwable and its causes; a cause leaves out the frames that it shares with what it caused. */
    private void printReport(Object out) {
        println(out, toString());
        StackTraceElement[] outer = frames();
        printFrames(out, outer, outer.length);
        int printed = 1;
        for (Throwable link = getCause(); link != null && !isInChain(link, printed++); link = link.getCause()) {
            StackTraceElement[] inner = link.frames();
            int shared = countSharedFrames(inner, outer);
            println(out, "Caused by: " + link);
            printFrames(out, inner, inner.length - shared);
            if (shared > 0) println(out, "\t... " + shared + " more");
            outer = inner;
        }
    }

    /** Whether a throwable is among the first {@code length} of the chain of causes, which may be circular. */
    private boolean isInChain(Throwable wanted, int length) {
        for (Throwable link = this; link != null && length-- > 0; link = link.getCause()) {
            if (link == wanted) return true;
        }
        return false;
    }

    private static int countSharedFrames(StackTraceElement[] a, StackTraceElement[] b) {
        int shared = 0;
        int limit = Math.min(a.length, b.length);
        while (shared < limit && a[a.length - 1 - shared].equals(b[b.length - 1 - shared])) shared++;
        return shared;
    }

    private static void printFrames(Object out, StackTraceElement[] frames, int count) {
        for (int i = 0; i < count; i++) println(out, "\tat " + frames[i]);
    }

    private static void println(Object out, String line) {
        if (out instanceof PrintStream) {
            ((PrintStream) out).println(line);
        } else {
            ((PrintWriter) out).println(line);
        }
    }

    private synchronized StackTraceElement[] frames() {
        if (stackTrace == null) {
            StackTraceElement[] frames = new StackTraceElement[getStackTraceDepth()];
            for (int i = 0; i < frames.length; i++) {
                frames[i] = getStackTraceElement(i);
                if (frames[i] == null) throw new OutOfMemoryError("no room for a stack trace");
            }
            stackTrace = frames;
        }
        return stackTrace;
    }

    private native int getStackTraceDepth();

    private native StackTraceElement getStackTraceElement(int index);

    /** The stored form holds the stack trace, made from the machine's record of it first. */
    private synchronized void writeObject(java.io.ObjectOutputStream out) throws java.io.IOException {
        frames();
        out.defaultWriteObject();
    }
}
