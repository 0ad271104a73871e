package java.awt.datatransfer;

import java.io.IOException;
import java.io.StringReader;

/** A string to hand over, as a string or as plain text to read. */
public class StringSelection implements Transferable, ClipboardOwner {
    private static final DataFlavor[] FLAVORS = {DataFlavor.stringFlavor, DataFlavor.plainTextFlavor};

    private final String data;

    public StringSelection(String data) { this.data = data; }

    public DataFlavor[] getTransferDataFlavors() { return (DataFlavor[]) FLAVORS.clone(); }

    public boolean isDataFlavorSupported(DataFlavor flavor) {
        for (int i = 0; i < FLAVORS.length; i++) {
            if (FLAVORS[i].equals(flavor)) return true;
        }
        return false;
    }

    public Object getTransferData(DataFlavor flavor) throws UnsupportedFlavorException, IOException {
        if (DataFlavor.stringFlavor.equals(flavor)) return data;
        if (DataFlavor.plainTextFlavor.equals(flavor)) return new StringReader(data == null ? "" : data);
        throw new UnsupportedFlavorException(flavor);
    }

    public void lostOwnership(Clipboard clipboard, Transferable contents) {}
}
