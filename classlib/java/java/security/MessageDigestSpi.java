package java.security;

/** What a digest algorithm implements; {@link MessageDigest} is its face. */
public abstract class MessageDigestSpi {
    protected int engineGetDigestLength() { return 0; }

    protected abstract void engineUpdate(byte input);

    protected abstract void engineUpdate(byte[] input, int start, int length);

    protected abstract byte[] engineDigest();

    protected int engineDigest(byte[] buffer, int start, int length) throws DigestException {
        byte[] digest = engineDigest();
        if (length < digest.length) throw new DigestException("partial digests not returned");
        if (buffer.length - start < digest.length) {
            throw new DigestException("insufficient space in the output buffer to store the digest");
        }
        System.arraycopy(digest, 0, buffer, start, digest.length);
        return digest.length;
    }

    protected abstract void engineReset();

    public Object clone() throws CloneNotSupportedException {
        if (!(this instanceof Cloneable)) throw new CloneNotSupportedException();
        return super.clone();
    }
}
