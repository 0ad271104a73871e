package java.util.zip;

/**
 * Compresses data into the zlib format, or into raw deflated data when made with {@code nowrap}. A new level or
 * strategy takes effect at the next call of {@link #deflate}, which then only applies it.
 */
public class Deflater {
    static {
        System.loadLibrary("zip");
    }

    public static final int DEFLATED = 8;
    public static final int NO_COMPRESSION = 0;
    public static final int BEST_SPEED = 1;
    public static final int BEST_COMPRESSION = 9;
    public static final int DEFAULT_COMPRESSION = -1;
    public static final int FILTERED = 1;
    public static final int HUFFMAN_ONLY = 2;
    public static final int DEFAULT_STRATEGY = 0;

    private static final byte[] NOTHING = new byte[0];

    /** The address of the native stream; zero once ended. */
    private long handle;
    private int level;
    private int strategy;
    private boolean changed;
    private boolean finishing;
    private boolean finished;
    private byte[] input = NOTHING;
    private int start;
    private int remaining;
    /** Filled by each native step: bytes consumed, finished, needs a dictionary, settled. */
    private final int[] progress = new int[4];

    public Deflater(int level, boolean nowrap) {
        checkLevel(level);
        this.level = level;
        handle = init(level, DEFAULT_STRATEGY, nowrap);
    }

    public Deflater(int level) { this(level, false); }

    public Deflater() { this(DEFAULT_COMPRESSION, false); }

    private static void checkLevel(int level) {
        if ((level < 0 || level > 9) && level != DEFAULT_COMPRESSION) {
            throw new IllegalArgumentException("invalid compression level");
        }
    }

    private long open() {
        if (handle == 0) throw new NullPointerException();
        return handle;
    }

    public synchronized void setInput(byte[] bytes, int start, int length) {
        Inflater.checkRange(bytes, start, length);
        input = bytes;
        this.start = start;
        remaining = length;
    }

    public void setInput(byte[] bytes) { setInput(bytes, 0, bytes.length); }

    public synchronized void setDictionary(byte[] bytes, int start, int length) {
        Inflater.checkRange(bytes, start, length);
        setDictionary(open(), bytes, start, length);
    }

    public void setDictionary(byte[] bytes) { setDictionary(bytes, 0, bytes.length); }

    public synchronized void setStrategy(int strategy) {
        if (strategy != DEFAULT_STRATEGY && strategy != FILTERED && strategy != HUFFMAN_ONLY) {
            throw new IllegalArgumentException();
        }
        if (this.strategy != strategy) changed = true;
        this.strategy = strategy;
    }

    public synchronized void setLevel(int level) {
        checkLevel(level);
        if (this.level != level) changed = true;
        this.level = level;
    }

    public synchronized boolean needsInput() { return remaining <= 0; }

    public synchronized void finish() { finishing = true; }

    public synchronized boolean finished() { return finished; }

    public synchronized int deflate(byte[] bytes, int start, int length) {
        Inflater.checkRange(bytes, start, length);
        boolean applying = changed;
        int written = deflateBytes(open(), applying ? level : -1, strategy, finishing, input, this.start, remaining,
                                   bytes, start, length, progress);
        this.start += progress[0];
        remaining -= progress[0];
        if (applying && progress[3] != 0) changed = false;
        finished = progress[1] != 0;
        return written;
    }

    public int deflate(byte[] bytes) { return deflate(bytes, 0, bytes.length); }

    public synchronized int getAdler() { return getAdler(open()); }

    public synchronized int getTotalIn() { return getTotalIn(open()); }

    public synchronized int getTotalOut() { return getTotalOut(open()); }

    public synchronized void reset() {
        reset(open());
        finishing = false;
        finished = false;
        input = NOTHING;
        remaining = 0;
    }

    public synchronized void end() {
        if (handle != 0) end(handle);
        handle = 0;
        input = NOTHING;
    }

    protected void finalize() { end(); }

    private static native long init(int level, int strategy, boolean nowrap);

    private static native int deflateBytes(long handle, int level, int strategy, boolean finish, byte[] input,
                                           int inStart, int inLength, byte[] output, int outStart, int outLength,
                                           int[] progress);

    private static native void setDictionary(long handle, byte[] bytes, int start, int length);

    private static native int getAdler(long handle);

    private static native int getTotalIn(long handle);

    private static native int getTotalOut(long handle);

    private static native void reset(long handle);

    private static native void end(long handle);
}
