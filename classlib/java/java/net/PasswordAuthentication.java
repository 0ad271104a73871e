package java.net;

/** A user's name and password, as an {@link Authenticator} gives them. */
public final class PasswordAuthentication {
    private final String userName;
    private final char[] password;

    /** The password is copied: the caller may clear its own array. */
    public PasswordAuthentication(String userName, char[] password) {
        this.userName = userName;
        this.password = (char[]) password.clone();
    }

    public String getUserName() { return userName; }

    /** The array itself, which the caller should clear when it no longer needs the password. */
    public char[] getPassword() { return password; }
}
