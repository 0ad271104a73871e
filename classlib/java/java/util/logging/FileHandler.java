package java.util.logging;

import java.io.File;
import java.io.FileOutputStream;
import java.io.IOException;
import java.io.OutputStream;

/**
 * Writes records to a file, or in turn to a set of files that each hold at most a limit of bytes. The pattern names
 * the files: %t the temporary directory, %h the user's home, %g the number in the set, %u a number that makes the name
 * unique among the running programs, %% a percent sign. A lock file beside each, named with ".lck", keeps another
 * program from taking it.
 */
public class FileHandler extends StreamHandler {
    private static final int MAX_LOCKS = 100;

    private final String pattern;
    private final int limit;
    private final int count;
    private final boolean append;
    private File[] files;
    private File lockFile;
    private MeteredStream meter;

    /** Counts what is written, so that the handler moves on to the next file at the limit. */
    private static final class MeteredStream extends OutputStream {
        final OutputStream out;
        long written;

        MeteredStream(OutputStream out, long written) {
            this.out = out;
            this.written = written;
        }

        public void write(int b) throws IOException {
            out.write(b);
            written++;
        }

        public void write(byte[] b, int off, int len) throws IOException {
            out.write(b, off, len);
            written += len;
        }

        public void flush() throws IOException { out.flush(); }

        public void close() throws IOException { out.close(); }
    }

    public FileHandler() throws IOException, SecurityException {
        this(property("pattern", "%h/java%u.log"), intProperty("limit", 0), intProperty("count", 1),
             booleanProperty("append", false));
    }

    public FileHandler(String pattern) throws IOException, SecurityException { this(pattern, 0, 1, false); }

    public FileHandler(String pattern, boolean append) throws IOException, SecurityException { this(pattern, 0, 1, append); }

    public FileHandler(String pattern, int limit, int count) throws IOException, SecurityException {
        this(pattern, limit, count, false);
    }

    public FileHandler(String pattern, int limit, int count, boolean append) throws IOException, SecurityException {
        if (limit < 0 || count < 1 || pattern.length() < 1) throw new IllegalArgumentException();
        LogManager.getLogManager().checkAccess();
        configure(Level.ALL, new XMLFormatter());
        this.pattern = pattern;
        this.limit = limit;
        this.count = count;
        this.append = append;
        openFiles();
    }

    private static String property(String name, String fallback) {
        String value = LogManager.getLogManager().getProperty("java.util.logging.FileHandler." + name);
        return value == null ? fallback : value.trim();
    }

    private static int intProperty(String name, int fallback) {
        try {
            return Integer.parseInt(property(name, String.valueOf(fallback)));
        } catch (NumberFormatException e) {
            return fallback;
        }
    }

    private static boolean booleanProperty(String name, boolean fallback) {
        String value = property(name, String.valueOf(fallback)).toLowerCase();
        return value.equals("true") || value.equals("1") || (!value.equals("false") && !value.equals("0") && fallback);
    }

    private void openFiles() throws IOException {
        for (int unique = 0; ; unique++) {
            if (unique >= MAX_LOCKS) throw new IOException("Couldn't get lock for " + pattern);
            File lock = new File(generate(pattern, 0, unique).getPath() + ".lck");
            if (!lock.createNewFile()) continue;
            lock.deleteOnExit();
            lockFile = lock;
            files = new File[count];
            for (int i = 0; i < count; i++) files[i] = generate(pattern, i, unique);
            break;
        }
        if (append) {
            open(files[0], true);
        } else {
            rotate();
        }
    }

    private File generate(String pattern, int generation, int unique) throws IOException {
        StringBuffer name = new StringBuffer();
        boolean sawGeneration = false, sawUnique = false;
        for (int i = 0; i < pattern.length(); i++) {
            char c = pattern.charAt(i);
            char next = i + 1 < pattern.length() ? Character.toLowerCase(pattern.charAt(i + 1)) : 0;
            if (c == '%' && next == 't') {
                String tmp = System.getProperty("java.io.tmpdir", "/tmp");
                name.append(tmp);
                i++;
            } else if (c == '%' && next == 'h') {
                name.append(System.getProperty("user.home"));
                i++;
            } else if (c == '%' && next == 'g') {
                name.append(generation);
                sawGeneration = true;
                i++;
            } else if (c == '%' && next == 'u') {
                name.append(unique);
                sawUnique = true;
                i++;
            } else if (c == '%' && next == '%') {
                name.append('%');
                i++;
            } else {
                name.append(c);
            }
        }
        if (count > 1 && !sawGeneration) name.append('.').append(generation);
        if (unique > 0 && !sawUnique) name.append('.').append(unique);
        return new File(name.toString());
    }

    private void open(File file, boolean append) throws IOException {
        long length = append ? file.length() : 0;
        meter = new MeteredStream(new FileOutputStream(file.getPath(), append), length);
        setOutputStream(meter);
    }

    /** The newest file is always the first: the others move up by one, and the oldest goes. */
    private synchronized void rotate() throws IOException {
        Level saved = getLevel();
        setLevel(Level.OFF);
        super.close();
        for (int i = count - 2; i >= 0; i--) {
            if (files[i].exists()) {
                if (files[i + 1].exists()) files[i + 1].delete();
                files[i].renameTo(files[i + 1]);
            }
        }
        open(files[0], false);
        setLevel(saved);
    }

    public synchronized void publish(LogRecord record) {
        if (!isLoggable(record)) return;
        super.publish(record);
        flush();
        if (limit > 0 && meter.written >= limit) {
            try {
                rotate();
            } catch (IOException e) {
                reportError(null, e, ErrorManager.OPEN_FAILURE);
            }
        }
    }

    public synchronized void close() throws SecurityException {
        super.close();
        if (lockFile != null) {
            lockFile.delete();
            lockFile = null;
        }
    }
}
