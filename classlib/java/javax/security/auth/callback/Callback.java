package javax.security.auth.callback;

/** A question that a login module asks through a callback handler. */
public interface Callback {}
