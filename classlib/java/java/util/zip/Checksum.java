package java.util.zip;

/** A running checksum over bytes. */
public interface Checksum {
    void update(int b);

    void update(byte[] bytes, int start, int length);

    long getValue();

    void reset();
}
