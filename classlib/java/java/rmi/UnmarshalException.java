package java.rmi;

/** The arguments or the result of a remote call could not be read. */
public class UnmarshalException extends RemoteException {
    public UnmarshalException(String s) { super(s); }

    public UnmarshalException(String s, Exception ex) { super(s, ex); }
}
