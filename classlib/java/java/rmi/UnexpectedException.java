package java.rmi;

/** A remote call threw a checked exception that its method does not declare. */
public class UnexpectedException extends RemoteException {
    public UnexpectedException(String s) { super(s); }

    public UnexpectedException(String s, Exception ex) { super(s, ex); }
}
