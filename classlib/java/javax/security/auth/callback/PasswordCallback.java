package javax.security.auth.callback;

/** Asks for a password, which it keeps as a copy that clearPassword wipes. */
public class PasswordCallback implements Callback, java.io.Serializable {
    private final String prompt;
    private final boolean echoOn;
    private char[] inputPassword;

    public PasswordCallback(String prompt, boolean echoOn) {
        if (prompt == null || prompt.length() == 0) throw new IllegalArgumentException();
        this.prompt = prompt;
        this.echoOn = echoOn;
    }

    public String getPrompt() { return prompt; }

    public boolean isEchoOn() { return echoOn; }

    public void setPassword(char[] password) { inputPassword = password == null ? null : (char[]) password.clone(); }

    public char[] getPassword() { return inputPassword == null ? null : (char[]) inputPassword.clone(); }

    public void clearPassword() {
        if (inputPassword != null) java.util.Arrays.fill(inputPassword, ' ');
    }
}
