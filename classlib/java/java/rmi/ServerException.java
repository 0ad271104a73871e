package java.rmi;

/** The server of a remote call threw a remote exception. */
public class ServerException extends RemoteException {
    public ServerException(String s) { super(s); }

    public ServerException(String s, Exception ex) { super(s, ex); }
}
