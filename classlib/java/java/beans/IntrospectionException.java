package java.beans;

/** A class does not describe a bean as asked: a method is missing, or its types do not fit. */
public class IntrospectionException extends Exception {
    public IntrospectionException(String message) { super(message); }
}
