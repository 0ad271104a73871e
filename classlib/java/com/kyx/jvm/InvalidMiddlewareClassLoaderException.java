package com.kyx.jvm;

/** The class of a middleware loader was itself defined by an application loader. */
public class InvalidMiddlewareClassLoaderException extends RuntimeException {
    public InvalidMiddlewareClassLoaderException() {}

    public InvalidMiddlewareClassLoaderException(String message) { super(message); }
}
