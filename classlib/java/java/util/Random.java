package java.util;

import java.io.Serializable;

/** A linear congruential generator of 48 bits. Its sequences are fixed by the language's platform, seed for seed. */
public class Random implements Serializable {
    private static final long MULTIPLIER = 0x5DEECE66DL;
    private static final long INCREMENT = 0xBL;
    private static final int STATE_BITS = 48;
    private static final long STATE_MASK = (1L << STATE_BITS) - 1;

    private static long unseededCount;

    private long state;
    /** Normal deviates come in pairs. */
    private double spareGaussian;
    private boolean hasSpareGaussian;

    public Random() { this(freshSeed()); }

    public Random(long seed) { setSeed(seed); }

    /** Differs even between generators that are made within one tick of the clock. */
    private static synchronized long freshSeed() { return (System.currentTimeMillis() + ++unseededCount) * MULTIPLIER; }

    public synchronized void setSeed(long seed) {
        state = (seed ^ MULTIPLIER) & STATE_MASK;
        hasSpareGaussian = false;
    }

    protected synchronized int next(int bits) {
        long advanced = state * MULTIPLIER + INCREMENT & STATE_MASK;
        state = advanced;
        return (int) (advanced >>> STATE_BITS - bits);
    }

    public int nextInt() { return next(32); }

    public int nextInt(int bound) {
        if (bound <= 0) throw new IllegalArgumentException("n must be positive");
        // For a power of two the high bits are taken, which are the better ones.
        if ((bound & bound - 1) == 0) return (int) ((long) bound * next(31) >> 31);
        while (true) {
            int drawn = next(31);
            int value = drawn % bound;
            // A draw from the incomplete last stretch would favour the small values.
            if (drawn - value + (bound - 1) >= 0) return value;
        }
    }

    public long nextLong() { return ((long) next(32) << 32) + next(32); }

    public boolean nextBoolean() { return next(1) != 0; }

    public float nextFloat() { return next(24) / (float) (1 << 24); }

    public double nextDouble() { return (((long) next(26) << 27) + next(27)) / (double) (1L << 53); }

    public void nextBytes(byte[] bytes) {
        for (int i = 0, word = 0; i < bytes.length; i++, word >>= 8) {
            if (i % 4 == 0) word = next(32);
            bytes[i] = (byte) word;
        }
    }

    // The polar method.
    public synchronized double nextGaussian() {
        hasSpareGaussian = !hasSpareGaussian;
        if (!hasSpareGaussian) return spareGaussian;
        while (true) {
            double x = 2 * nextDouble() - 1;
            double y = 2 * nextDouble() - 1;
            double square = x * x + y * y;
            if (square >= 1 || square == 0) continue;
            double scale = Math.sqrt(-2 * Math.log(square) / square);
            spareGaussian = y * scale;
            return x * scale;
        }
    }

    private static final long serialVersionUID = 3905348978240129619L;

    /** The stored form of the period: the generator's state as its seed, and the spare Gaussian value. */
    private static final java.io.ObjectStreamField[] serialPersistentFields = {
        new java.io.ObjectStreamField("haveNextNextGaussian", Boolean.TYPE),
        new java.io.ObjectStreamField("nextNextGaussian", Double.TYPE), new java.io.ObjectStreamField("seed", Long.TYPE)};

    private synchronized void writeObject(java.io.ObjectOutputStream out) throws java.io.IOException {
        java.io.ObjectOutputStream.PutField fields = out.putFields();
        fields.put("haveNextNextGaussian", hasSpareGaussian);
        fields.put("nextNextGaussian", spareGaussian);
        fields.put("seed", state);
        out.writeFields();
    }

    private void readObject(java.io.ObjectInputStream in) throws java.io.IOException, ClassNotFoundException {
        java.io.ObjectInputStream.GetField fields = in.readFields();
        state = fields.get("seed", 0L) & STATE_MASK;
        spareGaussian = fields.get("nextNextGaussian", 0.0);
        hasSpareGaussian = fields.get("haveNextNextGaussian", false);
    }
}
