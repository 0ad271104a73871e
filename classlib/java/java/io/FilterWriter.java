package java.io;

/** A writer that passes everything on to another. */
public abstract class FilterWriter extends Writer {
    protected Writer out;

    protected FilterWriter(Writer out) {
        super(out);
        this.out = out;
    }

    public void write(int ch) throws IOException { out.write(ch); }

    public void write(char[] chars, int start, int length) throws IOException { out.write(chars, start, length); }

    public void write(String text, int start, int length) throws IOException { out.write(text, start, length); }

    public void flush() throws IOException { out.flush(); }

    public void close() throws IOException { out.close(); }
}
