package java.rmi;

/** The remote object no longer exists. */
public class NoSuchObjectException extends RemoteException {
    public NoSuchObjectException(String s) { super(s); }
}
