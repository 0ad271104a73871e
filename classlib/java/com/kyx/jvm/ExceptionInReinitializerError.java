package com.kyx.jvm;

/** The method that re-initialises a class after a reset of the machine threw an exception. */
public class ExceptionInReinitializerError extends LinkageError {
    public ExceptionInReinitializerError() {}

    public ExceptionInReinitializerError(String message) { super(message); }

    public ExceptionInReinitializerError(Throwable thrown) { initCause(thrown); }

    public Throwable getException() { return getCause(); }
}
