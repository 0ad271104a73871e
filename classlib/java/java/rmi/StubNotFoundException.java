package java.rmi;

/** No stub was found for an exported object. */
public class StubNotFoundException extends RemoteException {
    public StubNotFoundException(String s) { super(s); }

    public StubNotFoundException(String s, Exception ex) { super(s, ex); }
}
