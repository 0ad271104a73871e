package java.rmi;

/** The arguments or the result of a remote call could not be written. */
public class MarshalException extends RemoteException {
    public MarshalException(String s) { super(s); }

    public MarshalException(String s, Exception ex) { super(s, ex); }
}
