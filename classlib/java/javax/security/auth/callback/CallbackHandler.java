package javax.security.auth.callback;

/** Answers the questions of login modules, as by asking the user. */
public interface CallbackHandler {
    void handle(Callback[] callbacks) throws java.io.IOException, UnsupportedCallbackException;
}
