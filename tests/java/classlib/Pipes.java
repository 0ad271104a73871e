import java.io.*;
import java.util.Vector;

/** Pipes between threads, with their refusals when an end is missing, closed or dead; and the other plain streams. */
public class Pipes {
    static void show(String value) { System.out.println(value); }

    /** Runs an action in a thread that then dies, without closing anything. */
    static Thread runDying(final Action action) throws Exception {
        Thread thread = new Thread() {
            public void run() {
                try {
                    action.run();
                } catch (Exception e) {
                    show("in thread: " + e.getMessage());
                }
            }
        };
        thread.start();
        return thread;
    }

    interface Action {
        void run() throws Exception;
    }

    static void refusal(Action action) {
        try {
            action.run();
            show("allowed");
        } catch (Exception e) {
            show(e.getClass().getName() + ": " + e.getMessage());
        }
    }

    public static void main(String[] args) throws Exception {
        transfer();
        refusals();
        deadEnds();
        plainStreams();
        objectStreamTypes();
    }

    /** Three times the pipe's size, so that the writer waits and the ring wraps. */
    static void transfer() throws Exception {
        final PipedOutputStream out = new PipedOutputStream();
        PipedInputStream in = new PipedInputStream(out);
        runDying(new Action() {
            public void run() throws Exception {
                for (int i = 0; i < 3000; i++) out.write(i % 251);
                out.close();
            }
        });
        int count = 0;
        boolean inOrder = true;
        byte[] chunk = new byte[100];
        for (int read; (read = in.read(chunk, 0, chunk.length)) != -1;) {
            for (int i = 0; i < read; i++, count++) inOrder &= (chunk[i] & 0xFF) == count % 251;
        }
        show(count + " " + inOrder + " " + in.read() + " " + in.available()); // expect: 3000 true -1 0

        final PipedWriter writer = new PipedWriter();
        PipedReader reader = new PipedReader(writer);
        writer.write("caf\u00e9 \u20ac");
        show(reader.ready() + " " + (char) reader.read()); // expect: true c
        writer.close();
        char[] rest = new char[10];
        int read = reader.read(rest, 0, 10);
        show(new String(rest, 0, read).equals("af\u00e9 \u20ac") + " " + read + " " + reader.read());
        // expect: true 5 -1
    }

    static void refusals() throws Exception {
        final PipedInputStream unconnected = new PipedInputStream();
        final PipedOutputStream loose = new PipedOutputStream();
        refusal(new Action() {
            public void run() throws Exception { unconnected.read(); }
        });
        // expect: java.io.IOException: Pipe not connected
        refusal(new Action() {
            public void run() throws Exception { loose.write(1); }
        });
        // expect: java.io.IOException: Pipe not connected
        loose.connect(unconnected);
        refusal(new Action() {
            public void run() throws Exception { new PipedOutputStream().connect(unconnected); }
        });
        // expect: java.io.IOException: Already connected
        unconnected.close();
        refusal(new Action() {
            public void run() throws Exception { loose.write(1); }
        });
        // expect: java.io.IOException: Pipe closed
        refusal(new Action() {
            public void run() throws Exception { unconnected.read(); }
        });
        // expect: java.io.IOException: Pipe closed
    }

    static void deadEnds() throws Exception {
        final PipedOutputStream out = new PipedOutputStream();
        final PipedInputStream in = new PipedInputStream(out);
        runDying(new Action() {
            public void run() throws Exception { out.write(new byte[] {1, 2}); }
        }).join();
        show(in.read() + " " + in.read()); // expect: 1 2
        refusal(new Action() {
            public void run() throws Exception { in.read(); }
        });
        // expect: java.io.IOException: Write end dead

        final PipedWriter writer = new PipedWriter();
        final PipedReader reader = new PipedReader(writer);
        Thread readerThread = runDying(new Action() {
            public void run() throws Exception { show("read " + (char) reader.read()); }
        });
        writer.write('x');
        writer.flush();
        readerThread.join();
        refusal(new Action() {
            public void run() throws Exception { writer.write('y'); }
        });
        // expect: read x
        // expect: java.io.IOException: Read end dead

        // The writer dies while the reader waits.
        final PipedWriter dying = new PipedWriter();
        final PipedReader waiting = new PipedReader(dying);
        runDying(new Action() {
            public void run() throws Exception {
                dying.write('z');
                dying.flush();
                Thread.sleep(300);
            }
        });
        show("read " + (char) waiting.read()); // expect: read z
        refusal(new Action() {
            public void run() throws Exception { waiting.read(); }
        });
        // expect: java.io.IOException: Pipe broken
    }

    static void plainStreams() throws Exception {
        Vector parts = new Vector();
        parts.addElement(new ByteArrayInputStream("ab".getBytes()));
        parts.addElement(new ByteArrayInputStream(new byte[0]));
        parts.addElement(new StringBufferInputStream("c\u0144d"));
        SequenceInputStream sequence = new SequenceInputStream(parts.elements());
        byte[] bytes = new byte[10];
        int first = sequence.read(bytes, 0, 10);
        int second = sequence.read(bytes, first, 10 - first);
        show(first + " " + second + " " + sequence.read() + " " + new String(bytes, 0, 2) + " "
             + Integer.toHexString(bytes[3] & 0xFF)); // expect: 2 3 -1 ab 44
        SequenceInputStream pair = new SequenceInputStream(new StringBufferInputStream("x"),
                                                           new StringBufferInputStream("yz"));
        show("" + (char) pair.read() + (char) pair.read() + pair.available()); // expect: xy1

        StringBufferInputStream text = new StringBufferInputStream("hello");
        text.skip(3);
        show(text.available() + " " + (char) text.read()); // expect: 2 l
        text.reset();
        show(text.skip(10) + " " + text.read()); // expect: 5 -1
    }

    /** Classes that name the types of the stored form of objects load, and the exceptions say what they should. */
    static void objectStreamTypes() throws Exception {
        Stored stored = new Stored();
        show(stored.describe(new InvalidClassException("Stored", "bad version")) + " "
             + (stored instanceof Serializable)); // expect: Stored; bad version true
        show(new WriteAbortedException("writing aborted", new NotSerializableException("Thing")).getMessage());
        // expect: writing aborted; java.io.NotSerializableException: Thing
        show(ObjectStreamConstants.STREAM_MAGIC + " " + ObjectStreamConstants.TC_OBJECT); // expect: -21267 115
    }

    static class Stored implements Externalizable, ObjectInputValidation {
        int value;

        public void writeExternal(ObjectOutput out) throws IOException { out.writeInt(value); }

        public void readExternal(ObjectInput in) throws IOException { value = in.readInt(); }

        public void validateObject() throws InvalidObjectException {
            if (value < 0) throw new InvalidObjectException("negative");
        }

        String describe(ObjectStreamException e) { return e.getMessage(); }
    }
}
