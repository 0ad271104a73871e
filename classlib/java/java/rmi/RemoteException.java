package java.rmi;

/** A remote call failed; the exception that caused it, if any, is its detail and is named in its message. */
public class RemoteException extends java.io.IOException {
    private static final long serialVersionUID = -5148567311918794206L;

    public Throwable detail;

    public RemoteException() { initCause(null); }

    public RemoteException(String s) {
        super(s);
        initCause(null);
    }

    public RemoteException(String s, Throwable ex) {
        super(s);
        initCause(null);
        detail = ex;
    }

    public String getMessage() {
        if (detail == null) return super.getMessage();
        return super.getMessage() + "; nested exception is: \n\t" + detail.toString();
    }

    public Throwable getCause() { return detail; }
}
