package java.io;

/** A sink for objects as well as for primitive data. */
public interface ObjectOutput extends DataOutput {
    void writeObject(Object object) throws IOException;

    void write(int b) throws IOException;

    void write(byte[] bytes) throws IOException;

    void write(byte[] bytes, int start, int length) throws IOException;

    void flush() throws IOException;

    void close() throws IOException;
}
