package java.io;

/** A file's buffers could not be forced to the device. */
public class SyncFailedException extends IOException {
    public SyncFailedException() {}

    public SyncFailedException(String message) { super(message); }
}
