package java.util;

/** A source that takes only one listener of a kind was given a second. */
public class TooManyListenersException extends Exception {
    public TooManyListenersException() {}

    public TooManyListenersException(String message) { super(message); }
}
