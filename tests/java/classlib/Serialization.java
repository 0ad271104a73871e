import java.io.*;
import java.util.*;

/** Objects written and read back: graphs, the methods that classes give the streams, and the streams' refusals. */
public class Serialization {
    static class Node implements Serializable {
        private String name;
        private Node next;
        private int[] weights;
        private transient int cache = 7;
        private final long stamp;

        Node(String name, long stamp) {
            this.name = name;
            this.stamp = stamp;
        }

        public String getName() { return name; }
        public Node getNext() { return next; }
        public void setNext(Node next) { this.next = next; }
    }

    /** Writes a field of its own after the default ones, and rebuilds a transient one. */
    static class Account implements Serializable {
        private int balance;
        private transient String summary;

        Account(int balance) {
            this.balance = balance;
            this.summary = "balance " + balance;
        }

        private void writeObject(ObjectOutputStream out) throws IOException {
            out.defaultWriteObject();
            out.writeUTF("audited");
        }

        private void readObject(ObjectInputStream in) throws IOException, ClassNotFoundException {
            in.defaultReadObject();
            summary = "balance " + balance + ", " + in.readUTF();
        }
    }

    static class Point implements Externalizable {
        private int x, y;

        public Point() {}

        Point(int x, int y) {
            this.x = x;
            this.y = y;
        }

        public void writeExternal(ObjectOutput out) throws IOException {
            out.writeInt(x);
            out.writeInt(y);
        }

        public void readExternal(ObjectInput in) throws IOException {
            x = in.readInt();
            y = in.readInt();
        }

        public String toString() { return "(" + x + ", " + y + ")"; }
    }

    /** Not serializable: its constructor runs for each instance read, and its field keeps what that gives. */
    static class Widget {
        protected int created = 1;

        Widget() { created = 11; }
    }

    static class Button extends Widget implements Serializable {
        private String label = "ok";
    }

    /** The enumerations of the period: instances that must stay unique. */
    static final class Colour implements Serializable {
        static final Colour RED = new Colour("red");
        private final String name;

        private Colour(String name) { this.name = name; }

        private Object readResolve() { return name.equals("red") ? RED : this; }
    }

    /** Writes what it stands for in its place. */
    static class Handle implements Serializable {
        private Object writeReplace() { return "replaced handle"; }
    }

    /** Stored fields that are not its fields, through PutField and GetField. */
    static class Temperature implements Serializable {
        private static final ObjectStreamField[] serialPersistentFields = {
            new ObjectStreamField("celsius", Double.TYPE), new ObjectStreamField("place", String.class)};
        private transient double kelvin;
        private transient String where;

        Temperature(double kelvin, String where) {
            this.kelvin = kelvin;
            this.where = where;
        }

        private void writeObject(ObjectOutputStream out) throws IOException {
            ObjectOutputStream.PutField fields = out.putFields();
            fields.put("celsius", kelvin - 273.15);
            fields.put("place", where);
            try {
                fields.put("fahrenheit", 1.0);
            } catch (IllegalArgumentException e) {
                System.out.println(e.getMessage());
            }
            out.writeFields();
        }

        private void readObject(ObjectInputStream in) throws IOException, ClassNotFoundException {
            ObjectInputStream.GetField fields = in.readFields();
            kelvin = fields.get("celsius", 0.0) + 273.15;
            where = (String) fields.get("place", "nowhere");
        }
    }

    static class Checked implements Serializable, ObjectInputValidation {
        private int value;

        Checked(int value) { this.value = value; }

        private void readObject(ObjectInputStream in) throws IOException, ClassNotFoundException {
            in.defaultReadObject();
            in.registerValidation(this, value);
        }

        public void validateObject() throws InvalidObjectException {
            System.out.println("validating " + value);
            if (value < 0) throw new InvalidObjectException("negative value");
        }
    }

    static class Unwritable implements Serializable {
        private Object inside = new Object();
    }

    public static void main(String[] args) throws Exception {
        graphs();
        classMethods();
        streamControl();
        refusals();
    }

    static ObjectInputStream roundTrip(Object[] objects) throws IOException {
        ByteArrayOutputStream bytes = new ByteArrayOutputStream();
        ObjectOutputStream out = new ObjectOutputStream(bytes);
        for (int i = 0; i < objects.length; i++) out.writeObject(objects[i]);
        return new ObjectInputStream(new ByteArrayInputStream(bytes.toByteArray()));
    }

    static void graphs() throws Exception {
        Node first = new Node("first", 1L << 40);
        Node second = new Node("second", 2);
        first.setNext(second);
        second.setNext(first);
        first.weights = second.weights = new int[] {3, 4};
        Object[] mixed = {first, "text", null, new long[] {5}, new String[][] {{"a"}, {"b", "c"}}, String.class,
                          int[].class, new Integer(6)};
        mixed[2] = mixed;
        ObjectInputStream in = roundTrip(new Object[] {mixed, first});
        Object[] read = (Object[]) in.readObject();
        Node node = (Node) read[0];
        System.out.println(node.getName() + " " + node.getNext().getName() + " " + node.stamp); // expect: first second 1099511627776
        System.out.println((node.getNext().getNext() == node) + " " + (node.weights == node.getNext().weights)); // expect: true true
        System.out.println(node.cache + " " + (read[2] == read)); // expect: 0 true
        String[][] nested = (String[][]) read[4];
        System.out.println(((long[]) read[3])[0] + " " + nested[1][1] + " " + read[5] + " " + read[6] + " " + read[7]); // expect: 5 c class java.lang.String class [I 6
        System.out.println(in.readObject() == node); // expect: true
    }

    static void classMethods() throws Exception {
        Button button = new Button();
        button.created = 5;
        Object[] objects = {new Account(30), new Point(1, 2), button, Colour.RED, new Handle(),
                            new Temperature(300, "here"), new Checked(1), new Checked(2)};
        ObjectInputStream in = roundTrip(new Object[] {objects}); // expect: no such field fahrenheit with type D
        Object[] read = (Object[]) in.readObject(); // expect: validating 2
                                                    // expect: validating 1
        System.out.println(((Account) read[0]).summary); // expect: balance 30, audited
        System.out.println(read[1]); // expect: (1, 2)
        Button readButton = (Button) read[2];
        System.out.println(readButton.created + " " + readButton.label); // expect: 11 ok
        System.out.println((read[3] == Colour.RED) + " " + read[4]); // expect: true replaced handle
        Temperature temperature = (Temperature) read[5];
        System.out.println(Math.round(temperature.kelvin) + " " + temperature.where); // expect: 300 here
    }

    static void streamControl() throws Exception {
        ByteArrayOutputStream bytes = new ByteArrayOutputStream();
        ObjectOutputStream out = new ObjectOutputStream(bytes);
        List shared = new ArrayList();
        shared.add("once");
        out.writeObject(shared);
        out.writeObject(shared);
        out.writeInt(77);
        out.writeUnshared(shared);
        out.reset();
        out.writeObject(shared);
        out.writeObject(new char[2000]);
        ObjectInputStream in = new ObjectInputStream(new ByteArrayInputStream(bytes.toByteArray()));
        Object one = in.readObject();
        System.out.println((in.readObject() == one) + " " + in.readInt()); // expect: true 77
        Object unshared = in.readObject();
        Object afterReset = in.readObject();
        System.out.println((unshared != one) + " " + (afterReset != one) + " " + afterReset); // expect: true true [once]
        System.out.println(((char[]) in.readObject()).length); // expect: 2000
        try {
            in.readInt();
        } catch (EOFException e) {
            System.out.println("end of data"); // expect: end of data
        }
    }

    static void refusals() throws Exception {
        ByteArrayOutputStream bytes = new ByteArrayOutputStream();
        ObjectOutputStream out = new ObjectOutputStream(bytes);
        out.writeInt(1);
        out.writeObject(new Checked(-1));
        try {
            out.writeObject(new Unwritable());
        } catch (NotSerializableException e) {
            System.out.println("not serializable: " + e.getMessage()); // expect: not serializable: java.lang.Object
        }
        out.writeObject("after");
        try {
            out.defaultWriteObject();
        } catch (NotActiveException e) {
            System.out.println(e.getMessage()); // expect: not in call to writeObject
        }
        byte[] written = bytes.toByteArray();
        ObjectInputStream in = new ObjectInputStream(new ByteArrayInputStream(written));
        try {
            in.readObject();
        } catch (OptionalDataException e) {
            System.out.println("primitive data first: " + e.length + " " + e.eof); // expect: primitive data first: 4 false
        }
        in.readInt();
        try {
            in.readObject(); // expect: validating -1
        } catch (InvalidObjectException e) {
            System.out.println(e.getMessage()); // expect: negative value
        }
        try {
            in.readObject();
        } catch (WriteAbortedException e) {
            System.out.println(e.getMessage()); // expect: writing aborted; java.io.NotSerializableException: java.lang.Object
        }
        System.out.println(in.readObject()); // expect: after

        ByteArrayOutputStream clean = new ByteArrayOutputStream();
        ObjectOutputStream cleanOut = new ObjectOutputStream(clean);
        cleanOut.writeObject(new Integer(5));
        cleanOut.writeObject("after");
        cleanOut.close();
        byte[] good = clean.toByteArray();
        byte[] wrongMagic = (byte[]) good.clone();
        wrongMagic[1] = 0;
        byte[] unknownMark = (byte[]) good.clone();
        unknownMark[good.length - 8] = 0x20;
        byte[][] streams = {truncated(good, good.length - 3), wrongMagic, unknownMark,
                            {(byte) 0xAC, (byte) 0xED, 0, 5, 0x71, 0, 0x7E, 0, 9}};
        for (int i = 0; i < streams.length; i++) {
            try {
                ObjectInputStream reader = new ObjectInputStream(new ByteArrayInputStream(streams[i]));
                for (;;) reader.readObject();
            } catch (IOException e) {
                System.out.println(e.getClass().getName() + (e.getMessage() == null ? "" : ": " + e.getMessage()));
            }
        }
        // expect: java.io.EOFException
        // expect: java.io.StreamCorruptedException: invalid stream header: AC000005
        // expect: java.io.StreamCorruptedException: invalid type code: 20
        // expect: java.io.StreamCorruptedException: invalid handle value: 007E0009
    }

    static byte[] truncated(byte[] bytes, int length) {
        byte[] part = new byte[length];
        System.arraycopy(bytes, 0, part, 0, length);
        return part;
    }
}
