package java.util.logging;

import java.io.IOException;
import java.io.OutputStream;
import java.io.OutputStreamWriter;
import java.io.UnsupportedEncodingException;
import java.io.Writer;

/** Writes formatted records to a stream, the formatter's head before the first and its tail when closed. */
public class StreamHandler extends Handler {
    private OutputStream output;
    private Writer writer;
    private boolean doneHeader;

    public StreamHandler() { configure(Level.INFO, new SimpleFormatter()); }

    public StreamHandler(OutputStream out, Formatter formatter) {
        configure(Level.INFO, formatter);
        setFormatter(formatter);
        setOutputStream(out);
    }

    /** Closes what it wrote to before, with its tail, and writes to the new stream from now. */
    protected synchronized void setOutputStream(OutputStream out) throws SecurityException {
        if (out == null) throw new NullPointerException();
        flushAndClose();
        output = out;
        doneHeader = false;
        String encoding = getEncoding();
        if (encoding == null) {
            writer = new OutputStreamWriter(output);
        } else {
            try {
                writer = new OutputStreamWriter(output, encoding);
            } catch (UnsupportedEncodingException e) {
                throw new Error("Unexpected exception " + e);
            }
        }
    }

    public void setEncoding(String encoding) throws SecurityException, UnsupportedEncodingException {
        super.setEncoding(encoding);
        if (output == null) return;
        flush();
        writer = encoding == null ? new OutputStreamWriter(output) : new OutputStreamWriter(output, encoding);
    }

    public synchronized void publish(LogRecord record) {
        if (!isLoggable(record)) return;
        String text;
        try {
            text = getFormatter().format(record);
        } catch (Exception e) {
            reportError(null, e, ErrorManager.FORMAT_FAILURE);
            return;
        }
        try {
            if (!doneHeader) {
                writer.write(getFormatter().getHead(this));
                doneHeader = true;
            }
            writer.write(text);
        } catch (Exception e) {
            reportError(null, e, ErrorManager.WRITE_FAILURE);
        }
    }

    public boolean isLoggable(LogRecord record) { return writer != null && record != null && super.isLoggable(record); }

    public synchronized void flush() {
        if (writer == null) return;
        try {
            writer.flush();
        } catch (Exception e) {
            reportError(null, e, ErrorManager.FLUSH_FAILURE);
        }
    }

    private synchronized void flushAndClose() throws SecurityException {
        LogManager.getLogManager().checkAccess();
        if (writer == null) return;
        try {
            if (!doneHeader) {
                writer.write(getFormatter().getHead(this));
                doneHeader = true;
            }
            writer.write(getFormatter().getTail(this));
            writer.flush();
            writer.close();
        } catch (Exception e) {
            reportError(null, e, ErrorManager.CLOSE_FAILURE);
        }
        writer = null;
        output = null;
    }

    public synchronized void close() throws SecurityException { flushAndClose(); }
}
