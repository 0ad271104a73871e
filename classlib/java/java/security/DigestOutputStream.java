package java.security;

import java.io.FilterOutputStream;
import java.io.IOException;
import java.io.OutputStream;

/** Passes the bytes written through it to a digest, while it is on. */
public class DigestOutputStream extends FilterOutputStream {
    protected MessageDigest digest;
    private boolean on = true;

    public DigestOutputStream(OutputStream stream, MessageDigest digest) {
        super(stream);
        this.digest = digest;
    }

    public MessageDigest getMessageDigest() { return digest; }

    public void setMessageDigest(MessageDigest digest) { this.digest = digest; }

    public void on(boolean on) { this.on = on; }

    public void write(int b) throws IOException {
        if (on) digest.update((byte) b);
        out.write(b);
    }

    public void write(byte[] bytes, int start, int length) throws IOException {
        if (on) digest.update(bytes, start, length);
        out.write(bytes, start, length);
    }

    public String toString() { return "[Digest Output Stream] " + digest.toString(); }
}
