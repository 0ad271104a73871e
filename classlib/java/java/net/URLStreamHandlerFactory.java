package java.net;

/** Makes the handlers of the protocols that it knows; see {@link URL#setURLStreamHandlerFactory}. */
public interface URLStreamHandlerFactory {
    /** Null for a protocol that it leaves to the others. */
    URLStreamHandler createURLStreamHandler(String protocol);
}
