package java.rmi;

/** No object is bound to the name looked up. */
public class NotBoundException extends Exception {
    public NotBoundException() {}

    public NotBoundException(String s) { super(s); }
}
