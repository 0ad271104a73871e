import java.io.*;

/** A stream of bytes that counts its lines and reads each end of line, \n, \r or \r\n, as one \n. */
public class LineNumbers {
    public static void main(String[] args) throws IOException {
        byte[] text = "one\ntwo\r\nthree\rfour\r\r\nend".getBytes("US-ASCII");
        LineNumberInputStream in = new LineNumberInputStream(new ByteArrayInputStream(text));
        StringBuffer read = new StringBuffer();
        for (int c; (c = in.read()) != -1;) read.append(c == '\n' ? "|" : String.valueOf((char) c));
        System.out.println(read + " " + in.getLineNumber()); // expect: one|two|three|four||end 5

        in = new LineNumberInputStream(new ByteArrayInputStream(text));
        in.setLineNumber(10);
        byte[] bytes = new byte[9];
        int n = in.read(bytes, 1, 8);
        System.out.println(n + " " + new String(bytes, 1, n, "US-ASCII").replace('\n', '|') + " " + in.getLineNumber()); // expect: 8 one|two| 12
        in.mark(100);
        System.out.println(in.skip(7) + " " + in.getLineNumber()); // expect: 7 13
        in.reset();
        System.out.println(in.getLineNumber() + " " + (char) in.read() + " " + in.skip(100) + " " + in.getLineNumber() + " " + in.read(bytes, 0, 4) + " " + in.read(bytes, 0, 0)); // expect: 12 t 14 15 -1 0

        // A lone \r at the end is an end of line, and the byte after a \r is kept for the next read.
        in = new LineNumberInputStream(new ByteArrayInputStream("a\rb\r".getBytes("US-ASCII")));
        System.out.println(in.read() + " " + in.read() + " " + in.available() + " " + in.read() + " " + in.read() + " " + in.read() + " " + in.getLineNumber()); // expect: 97 10 1 98 10 -1 2
    }
}
