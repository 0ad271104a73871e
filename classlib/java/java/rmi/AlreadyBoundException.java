package java.rmi;

/** An object is bound to the name already. */
public class AlreadyBoundException extends Exception {
    public AlreadyBoundException() {}

    public AlreadyBoundException(String s) { super(s); }
}
