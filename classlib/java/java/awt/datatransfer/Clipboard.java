package java.awt.datatransfer;

/** A place that holds one piece of data at a time, whose owner is told when another replaces it. */
public class Clipboard {
    protected ClipboardOwner owner;
    protected Transferable contents;
    private final String name;

    public Clipboard(String name) { this.name = name; }

    public String getName() { return name; }

    public synchronized void setContents(Transferable contents, ClipboardOwner owner) {
        ClipboardOwner oldOwner = this.owner;
        Transferable oldContents = this.contents;
        this.owner = owner;
        this.contents = contents;
        if (oldOwner != null && oldOwner != owner) oldOwner.lostOwnership(this, oldContents);
    }

    public synchronized Transferable getContents(Object requestor) { return contents; }
}
