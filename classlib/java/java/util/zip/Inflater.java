package java.util.zip;

/**
 * Decompresses data in the zlib format, or raw deflated data when made with {@code nowrap}. The caller feeds input with
 * {@link #setInput} whenever {@link #needsInput} is true; once {@link #finished}, {@link #getRemaining} bytes of the
 * last input were not part of the stream.
 */
public class Inflater {
    static {
        System.loadLibrary("zip");
    }

    private static final byte[] NOTHING = new byte[0];

    /** The address of the native stream; zero once ended. */
    private long handle;
    private byte[] input = NOTHING;
    private int start;
    private int remaining;
    private boolean finished;
    private boolean needsDictionary;
    /** Filled by each native step: bytes consumed, finished, needs a dictionary, settled. */
    private final int[] progress = new int[4];

    public Inflater(boolean nowrap) { handle = init(nowrap); }

    public Inflater() { this(false); }

    private long open() {
        if (handle == 0) throw new NullPointerException();
        return handle;
    }

    static void checkRange(byte[] bytes, int start, int length) {
        if ((start | length) < 0 || length > bytes.length - start) throw new ArrayIndexOutOfBoundsException();
    }

    public synchronized void setInput(byte[] bytes, int start, int length) {
        checkRange(bytes, start, length);
        input = bytes;
        this.start = start;
        remaining = length;
    }

    public void setInput(byte[] bytes) { setInput(bytes, 0, bytes.length); }

    public synchronized void setDictionary(byte[] bytes, int start, int length) {
        checkRange(bytes, start, length);
        setDictionary(open(), bytes, start, length);
        needsDictionary = false;
    }

    public void setDictionary(byte[] bytes) { setDictionary(bytes, 0, bytes.length); }

    public synchronized int getRemaining() { return remaining; }

    public synchronized boolean needsInput() { return remaining <= 0; }

    public synchronized boolean needsDictionary() { return needsDictionary; }

    public synchronized boolean finished() { return finished; }

    public synchronized int inflate(byte[] bytes, int start, int length) throws DataFormatException {
        checkRange(bytes, start, length);
        int written = inflateBytes(open(), input, this.start, remaining, bytes, start, length, progress);
        this.start += progress[0];
        remaining -= progress[0];
        finished = progress[1] != 0;
        needsDictionary = progress[2] != 0;
        return written;
    }

    public int inflate(byte[] bytes) throws DataFormatException { return inflate(bytes, 0, bytes.length); }

    public synchronized int getAdler() { return getAdler(open()); }

    public synchronized int getTotalIn() { return getTotalIn(open()); }

    public synchronized int getTotalOut() { return getTotalOut(open()); }

    public synchronized void reset() {
        reset(open());
        input = NOTHING;
        remaining = 0;
        finished = false;
        needsDictionary = false;
    }

    public synchronized void end() {
        if (handle != 0) end(handle);
        handle = 0;
        input = NOTHING;
    }

    protected void finalize() { end(); }

    private static native long init(boolean nowrap);

    private static native int inflateBytes(long handle, byte[] input, int inStart, int inLength, byte[] output,
                                           int outStart, int outLength, int[] progress) throws DataFormatException;

    private static native void setDictionary(long handle, byte[] bytes, int start, int length);

    private static native int getAdler(long handle);

    private static native int getTotalIn(long handle);

    private static native int getTotalOut(long handle);

    private static native void reset(long handle);

    private static native void end(long handle);
}
