package java.rmi;

/** The connection for a remote call was refused. */
public class ConnectException extends RemoteException {
    public ConnectException(String s) { super(s); }

    public ConnectException(String s, Exception ex) { super(s, ex); }
}
