package java.security;

/**
 * A digest that pads its input to 64-byte blocks, the last of which ends with the input's length in bits, and
 * compresses each block into its state of 32-bit words.
 */
abstract class BlockDigest extends MessageDigest implements Cloneable {
    private static final int BLOCK = 64;

    protected int[] state;
    private final int[] initial;
    private final boolean bigEndian;
    private byte[] block = new byte[BLOCK];
    private int filled;
    private long length;

    BlockDigest(String algorithm, int[] initial, boolean bigEndian) {
        super(algorithm);
        this.initial = initial;
        this.bigEndian = bigEndian;
        state = (int[]) initial.clone();
    }

    /** Mixes one block into the state. */
    abstract void compress(byte[] bytes, int at);

    /** A word of the block, in the algorithm's order of bytes. */
    final int word(byte[] bytes, int at) {
        int b0 = bytes[at] & 0xFF, b1 = bytes[at + 1] & 0xFF, b2 = bytes[at + 2] & 0xFF, b3 = bytes[at + 3] & 0xFF;
        return bigEndian ? b0 << 24 | b1 << 16 | b2 << 8 | b3 : b3 << 24 | b2 << 16 | b1 << 8 | b0;
    }

    protected int engineGetDigestLength() { return 4 * initial.length; }

    protected void engineUpdate(byte input) {
        block[filled++] = input;
        length++;
        if (filled == BLOCK) {
            compress(block, 0);
            filled = 0;
        }
    }

    protected void engineUpdate(byte[] input, int start, int count) {
        length += count;
        if (filled > 0) {
            int taken = Math.min(count, BLOCK - filled);
            System.arraycopy(input, start, block, filled, taken);
            filled += taken;
            start += taken;
            count -= taken;
            if (filled < BLOCK) return;
            compress(block, 0);
            filled = 0;
        }
        for (; count >= BLOCK; start += BLOCK, count -= BLOCK) compress(input, start);
        System.arraycopy(input, start, block, 0, count);
        filled = count;
    }

    protected byte[] engineDigest() {
        long bits = length << 3;
        engineUpdate((byte) 0x80);
        while (filled != BLOCK - 8) engineUpdate((byte) 0);
        for (int i = 0; i < 8; i++) {
            int shift = bigEndian ? 56 - 8 * i : 8 * i;
            block[filled++] = (byte) (bits >>> shift);
        }
        compress(block, 0);
        byte[] digest = new byte[4 * state.length];
        for (int i = 0; i < digest.length; i++) {
            int shift = bigEndian ? 24 - 8 * (i & 3) : 8 * (i & 3);
            digest[i] = (byte) (state[i >> 2] >>> shift);
        }
        engineReset();
        return digest;
    }

    protected void engineReset() {
        state = (int[]) initial.clone();
        filled = 0;
        length = 0;
    }

    public Object clone() throws CloneNotSupportedException {
        BlockDigest copy = (BlockDigest) super.clone();
        copy.state = (int[]) state.clone();
        copy.block = (byte[]) block.clone();
        return copy;
    }
}
