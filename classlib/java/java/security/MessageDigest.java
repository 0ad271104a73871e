package java.security;

/**
 * A one-way hash of a stream of bytes. MD5 and SHA-1 (also called SHA and SHA1) are built in, and names are matched
 * without regard to case. No provider of further algorithms can be installed, so none can be asked for by name.
 */
public abstract class MessageDigest extends MessageDigestSpi {
    private final String algorithm;
    private boolean inProgress;

    protected MessageDigest(String algorithm) { this.algorithm = algorithm; }

    public static MessageDigest getInstance(String algorithm) throws NoSuchAlgorithmException {
        String key = algorithm.toUpperCase();
        if (key.equals("MD5")) return new Md5(algorithm);
        if (key.equals("SHA-1") || key.equals("SHA") || key.equals("SHA1")) return new Sha1(algorithm);
        throw new NoSuchAlgorithmException(algorithm + " MessageDigest not available");
    }

    public static MessageDigest getInstance(String algorithm, String provider)
        throws NoSuchAlgorithmException, NoSuchProviderException {
        if (provider == null || provider.length() == 0) throw new IllegalArgumentException("missing provider");
        throw new NoSuchProviderException("no such provider: " + provider);
    }

    public void update(byte input) {
        engineUpdate(input);
        inProgress = true;
    }

    public void update(byte[] input, int start, int length) {
        if (input == null) throw new IllegalArgumentException("No input buffer given");
        if (start < 0 || length < 0 || input.length - start < length) {
            throw new IllegalArgumentException("Input buffer too short");
        }
        engineUpdate(input, start, length);
        inProgress = true;
    }

    public void update(byte[] input) { update(input, 0, input.length); }

    public byte[] digest() {
        byte[] result = engineDigest();
        inProgress = false;
        return result;
    }

    public int digest(byte[] buffer, int start, int length) throws DigestException {
        if (buffer == null) throw new IllegalArgumentException("No output buffer given");
        if (start < 0 || length < 0 || buffer.length - start < length) {
            throw new IllegalArgumentException("Output buffer too small for specified offset and length");
        }
        int count = engineDigest(buffer, start, length);
        inProgress = false;
        return count;
    }

    public byte[] digest(byte[] input) {
        update(input);
        return digest();
    }

    public static boolean isEqual(byte[] one, byte[] other) {
        if (one.length != other.length) return false;
        for (int i = 0; i < one.length; i++) {
            if (one[i] != other[i]) return false;
        }
        return true;
    }

    public void reset() {
        engineReset();
        inProgress = false;
    }

    public final String getAlgorithm() { return algorithm; }

    public final int getDigestLength() { return engineGetDigestLength(); }

    public String toString() {
        return algorithm + " Message Digest, " + (inProgress ? "<in progress>" : "<initialized>");
    }
}
