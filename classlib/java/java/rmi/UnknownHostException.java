package java.rmi;

/** The host of a remote object is not known. */
public class UnknownHostException extends RemoteException {
    public UnknownHostException(String s) { super(s); }

    public UnknownHostException(String s, Exception ex) { super(s, ex); }
}
