import java.awt.datatransfer.*;
import java.io.*;

/** Flavors of data, a selection of text, and a clipboard that tells its owner when it loses it. */
public class DataTransfer {
    public static void main(String[] args) throws Exception {
        System.out.println(DataFlavor.stringFlavor.getMimeType()); // expect: application/x-java-serialized-object; class=java.lang.String
        DataFlavor html = new DataFlavor("text/html; charset=UTF-8; class=java.io.Reader", "HTML");
        System.out.println(html.getPrimaryType() + " " + html.getSubType() + " " + html.getParameter("charset") + " " + html.getRepresentationClass().getName()); // expect: text html UTF-8 java.io.Reader
        System.out.println(html.equals(new DataFlavor("TEXT/HTML; class=java.io.Reader; charset=utf-8")) + " " + html.equals(new DataFlavor("text/html; charset=UTF-16; class=java.io.Reader")) + " " + html.isMimeTypeEqual("text/html")); // expect: true false true
        System.out.println(new DataFlavor("image/png").getRepresentationClass().getName()); // expect: java.io.InputStream
        try {
            new DataFlavor("not a type");
        } catch (IllegalArgumentException e) {
            System.out.println(e.getMessage()); // expect: failed to parse:not a type
        }
        try {
            new DataFlavor("text/plain; class=no.such.Holder");
        } catch (ClassNotFoundException e) {
            System.out.println("no class " + e.getMessage()); // expect: no class no.such.Holder
        }

        StringSelection selection = new StringSelection("copied");
        System.out.println(selection.getTransferData(DataFlavor.stringFlavor) + " " + selection.isDataFlavorSupported(html)); // expect: copied false
        System.out.println(new BufferedReader(DataFlavor.stringFlavor.getReaderForText(selection)).readLine()); // expect: copied
        try {
            selection.getTransferData(html);
        } catch (UnsupportedFlavorException e) {
            System.out.println("unsupported " + e.getMessage()); // expect: unsupported HTML
        }
        Clipboard clipboard = new Clipboard("local");
        ClipboardOwner owner = new ClipboardOwner() {
            public void lostOwnership(Clipboard board, Transferable contents) {
                System.out.println("lost " + board.getName());
            }
        };
        clipboard.setContents(selection, owner);
        clipboard.setContents(new StringSelection("next"), selection); // expect: lost local
        System.out.println(clipboard.getContents(null).getTransferData(DataFlavor.stringFlavor)); // expect: next

        ByteArrayOutputStream bytes = new ByteArrayOutputStream();
        new ObjectOutputStream(bytes).writeObject(html);
        DataFlavor read = (DataFlavor) new ObjectInputStream(new ByteArrayInputStream(bytes.toByteArray())).readObject();
        System.out.println(read.equals(html) + " " + read.getHumanPresentableName()); // expect: true HTML
    }
}
