package java.util.prefs;

/** Thrown when an operation could not be completed because the backing store failed or could not be reached. */
public class BackingStoreException extends Exception {
    private static final long serialVersionUID = 859796500401108469L;

    public BackingStoreException(String s) { super(s); }

    public BackingStoreException(Throwable cause) { super(cause); }
}
