import java.io.*;
import java.util.*;

/** Objects of the library as the streams of programs of the period hold them: read back to what the library gives, and
 * written byte for byte alike. */
public class PeriodSerialForms {
    /** The reverse of the natural order: a class of no fields, by its name and version. */
    static final String REVERSE_ORDER = "aced0005" + "7372" + "0027" + hex("java.util.Collections$ReverseComparator")
            + "64048af0534e4ad0" + "02" + "0000" + "78" + "70";

    static String hex(String text) {
        StringBuffer digits = new StringBuffer();
        for (int i = 0; i < text.length(); i++) digits.append(Integer.toHexString(0x100 | text.charAt(i)).substring(1));
        return digits.toString();
    }

    static String hex(byte[] bytes) {
        StringBuffer digits = new StringBuffer();
        for (int i = 0; i < bytes.length; i++) digits.append(Integer.toHexString(0x100 | (bytes[i] & 0xff)).substring(1));
        return digits.toString();
    }

    static byte[] bytes(String digits) {
        byte[] bytes = new byte[digits.length() / 2];
        for (int i = 0; i < bytes.length; i++) bytes[i] = (byte) Integer.parseInt(digits.substring(2 * i, 2 * i + 2), 16);
        return bytes;
    }

    static String written(Object object) throws IOException {
        ByteArrayOutputStream bytes = new ByteArrayOutputStream();
        ObjectOutputStream out = new ObjectOutputStream(bytes);
        out.writeObject(object);
        out.close();
        return hex(bytes.toByteArray());
    }

    public static void main(String[] arguments) throws Exception {
        Object read = new ObjectInputStream(new ByteArrayInputStream(bytes(REVERSE_ORDER))).readObject();
        System.out.println(read == Collections.reverseOrder()); // expect: true
        System.out.println(((Comparator) read).compare("a", "b")); // expect: 1
        System.out.println(written(Collections.reverseOrder()).equals(REVERSE_ORDER)); // expect: true
    }
}
