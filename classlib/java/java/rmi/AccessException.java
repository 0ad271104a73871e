package java.rmi;

/** The caller may not do what it asked of a registry or an object. */
public class AccessException extends RemoteException {
    public AccessException(String s) { super(s); }

    public AccessException(String s, Exception ex) { super(s, ex); }
}
