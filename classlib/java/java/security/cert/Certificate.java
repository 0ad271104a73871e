package java.security.cert;

/** What a signer of code presents. The library only passes certificates along; it reads and checks none. */
public abstract class Certificate {
    private final String type;

    protected Certificate(String type) { this.type = type; }

    public final String getType() { return type; }
}
