package java.rmi;

/** The server of a remote call threw an error. */
public class ServerError extends RemoteException {
    public ServerError(String s, Error err) { super(s, err); }
}
