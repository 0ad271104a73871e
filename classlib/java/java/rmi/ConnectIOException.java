package java.rmi;

/** The connection for a remote call failed. */
public class ConnectIOException extends RemoteException {
    public ConnectIOException(String s) { super(s); }

    public ConnectIOException(String s, Exception ex) { super(s, ex); }
}
