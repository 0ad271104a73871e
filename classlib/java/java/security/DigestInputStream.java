package java.security;

import java.io.FilterInputStream;
import java.io.IOException;
import java.io.InputStream;

/** Passes the bytes read through it to a digest, while it is on. */
public class DigestInputStream extends FilterInputStream {
    protected MessageDigest digest;
    private boolean on = true;

    public DigestInputStream(InputStream stream, MessageDigest digest) {
        super(stream);
        this.digest = digest;
    }

    public MessageDigest getMessageDigest() { return digest; }

    public void setMessageDigest(MessageDigest digest) { this.digest = digest; }

    public void on(boolean on) { this.on = on; }

    public int read() throws IOException {
        int b = in.read();
        if (on && b != -1) digest.update((byte) b);
        return b;
    }

    public int read(byte[] bytes, int start, int length) throws IOException {
        int count = in.read(bytes, start, length);
        if (on && count > 0) digest.update(bytes, start, count);
        return count;
    }

    public String toString() { return "[Digest Input Stream] " + digest.toString(); }
}
