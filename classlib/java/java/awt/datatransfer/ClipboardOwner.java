package java.awt.datatransfer;

/** Told when what it put on a clipboard has been replaced. */
public interface ClipboardOwner {
    void lostOwnership(Clipboard clipboard, Transferable contents);
}
