package java.awt.datatransfer;

/** Data was asked for in a flavor that it does not have. */
public class UnsupportedFlavorException extends Exception {
    public UnsupportedFlavorException(DataFlavor flavor) { super(flavor != null ? flavor.getHumanPresentableName() : null); }
}
