package java.security;

import java.util.Random;

/**
 * A generator whose output cannot be told from chance: SHA1PRNG, whose state is the SHA-1 hash of its seeds, and
 * whose output is the hash of its state, which then adds the output and one. One made without a seed seeds itself
 * from the system's entropy before its first output; one given a seed first gives the same sequence every time.
 */
public class SecureRandom extends Random {
    private static final long serialVersionUID = 4940670005562187L;
    private static final String ALGORITHM = "SHA1PRNG";
    private static final int DIGEST_LENGTH = 20;

    private byte[] state;
    private byte[] remainder;
    private int remainderCount;
    private transient MessageDigest digest;

    public SecureRandom() { super(0); }

    public SecureRandom(byte[] seed) {
        super(0);
        setSeed(seed);
    }

    public static SecureRandom getInstance(String algorithm) throws NoSuchAlgorithmException {
        if (!algorithm.equalsIgnoreCase(ALGORITHM)) {
            throw new NoSuchAlgorithmException(algorithm + " SecureRandom not available");
        }
        return new SecureRandom();
    }

    public static SecureRandom getInstance(String algorithm, String provider)
        throws NoSuchAlgorithmException, NoSuchProviderException {
        if (provider == null || provider.length() == 0) throw new IllegalArgumentException("missing provider");
        throw new NoSuchProviderException("no such provider: " + provider);
    }

    public String getAlgorithm() { return ALGORITHM; }

    /** Adds to the seed: the new state is the hash of the old one and of the seed. */
    public synchronized void setSeed(byte[] seed) {
        MessageDigest sha = digest();
        if (state != null) sha.update(state);
        state = sha.digest(seed);
    }

    /** Adds the eight bytes of the number to the seed; the call that Random's constructor makes is ignored. */
    public void setSeed(long seed) {
        if (seed == 0) return;
        byte[] bytes = new byte[8];
        for (int i = 0; i < 8; i++) bytes[i] = (byte) (seed >>> 8 * i);
        setSeed(bytes);
    }

    public synchronized void nextBytes(byte[] bytes) {
        if (state == null) setSeed(generateSeed(DIGEST_LENGTH));
        int index = 0;
        while (index < bytes.length && remainderCount > 0) {
            bytes[index++] = remainder[DIGEST_LENGTH - remainderCount--];
        }
        MessageDigest sha = digest();
        while (index < bytes.length) {
            sha.update(state);
            remainder = sha.digest();
            addOutput(remainder);
            int taken = Math.min(bytes.length - index, DIGEST_LENGTH);
            System.arraycopy(remainder, 0, bytes, index, taken);
            index += taken;
            remainderCount = DIGEST_LENGTH - taken;
        }
    }

    /** The state plus the output plus one, as numbers of 160 bits whose lowest byte is first; never unchanged. */
    private void addOutput(byte[] output) {
        int carry = 1;
        boolean changed = false;
        for (int i = 0; i < state.length; i++) {
            int sum = state[i] + output[i] + carry;
            byte next = (byte) sum;
            changed |= state[i] != next;
            state[i] = next;
            carry = sum >> 8;
        }
        if (!changed) state[0]++;
    }

    /** The first bits of as many bytes as they fill. */
    protected final int next(int bits) {
        byte[] bytes = new byte[(bits + 7) / 8];
        nextBytes(bytes);
        int value = 0;
        for (int i = 0; i < bytes.length; i++) value = (value << 8) + (bytes[i] & 0xFF);
        return value >>> bytes.length * 8 - bits;
    }

    public static byte[] getSeed(int length) { return entropy(length); }

    public byte[] generateSeed(int length) { return entropy(length); }

    /**
     * Bytes from the system's source of entropy; where it has none, the hash of the clock, of the identities of fresh
     * objects and of how far a counter gets while the clock ticks.
     */
    private static byte[] entropy(int length) {
        if (length < 0) throw new NegativeArraySizeException();
        byte[] bytes = new byte[length];
        if (readEntropy(bytes)) return bytes;
        MessageDigest sha = newDigest();
        for (int n = 0; n < length; n += DIGEST_LENGTH) {
            long start = System.currentTimeMillis(), spins = 0;
            while (System.currentTimeMillis() == start) spins++;
            long[] samples = {start, spins, System.identityHashCode(new Object()), Runtime.getRuntime().freeMemory()};
            for (int i = 0; i < samples.length; i++) {
                for (int b = 0; b < 8; b++) sha.update((byte) (samples[i] >>> 8 * b));
            }
            byte[] block = sha.digest();
            System.arraycopy(block, 0, bytes, n, Math.min(DIGEST_LENGTH, length - n));
            sha.update(block);
        }
        return bytes;
    }

    /** Fills the bytes from the system's source of entropy; false when it has none. */
    private static native boolean readEntropy(byte[] bytes);

    private MessageDigest digest() {
        if (digest == null) digest = newDigest();
        return digest;
    }

    private static MessageDigest newDigest() {
        try {
            return MessageDigest.getInstance("SHA-1");
        } catch (NoSuchAlgorithmException impossible) {
            throw new InternalError("SHA-1 is built in");
        }
    }
}
