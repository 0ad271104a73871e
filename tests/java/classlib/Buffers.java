// options: -Xcheck:jni -Xverify:all
import java.nio.*;

public class Buffers {
    static void show(Object value) { System.out.println(value); }

    static String exercise(ByteBuffer buffer) {
        buffer.putShort((short) -2).order(ByteOrder.LITTLE_ENDIAN).putInt(0x01020304).putDouble(0.5).flip();
        buffer.get();
        ByteBuffer rest = buffer.slice().asReadOnlyBuffer();
        buffer.put(1, (byte) 7);
        String seen = rest.get() + " " + Integer.toHexString(rest.getInt()) + " " + buffer.compact().getDouble(5);
        try {
            rest.getInt(10);
        } catch (IndexOutOfBoundsException beyondTheLimit) {
            seen += " bounded";
        }
        try {
            rest.put((byte) 0);
        } catch (ReadOnlyBufferException refused) {
            seen += " frozen";
        }
        try {
            buffer.putInt(0);
        } catch (BufferOverflowException refused) {
            seen += " full at " + buffer.position();
        }
        return seen;
    }

    public static void main(String[] args) {
        show(exercise(ByteBuffer.allocate(16))); // expect: 7 4030201 0.5 bounded frozen full at 13
        show(exercise(ByteBuffer.allocateDirect(16))); // expect: 7 4030201 0.5 bounded frozen full at 13

        // Only the slice keeps this memory from being freed and used again.
        ByteBuffer slice = ((ByteBuffer) ByteBuffer.allocateDirect(64).putLong(0, 42).position(4)).slice();
        System.gc();
        System.runFinalization();
        ByteBuffer.allocateDirect(64);
        show(slice.getInt() + " " + slice.equals(ByteBuffer.allocate(56))); // expect: 42 true
    }
}
