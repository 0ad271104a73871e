package java.util.logging;

import java.io.PrintWriter;
import java.io.StringWriter;
import java.text.MessageFormat;
import java.util.Date;

/** Two lines a record: the date and time with the class and method, then the level and the message; then any exception. */
public class SimpleFormatter extends Formatter {
    private static final String LINE_SEPARATOR = System.getProperty("line.separator", "\n");

    private final MessageFormat dateFormat = new MessageFormat("{0,date} {0,time}");
    private final Object[] arguments = new Object[1];

    public SimpleFormatter() {}

    public synchronized String format(LogRecord record) {
        StringBuffer text = new StringBuffer();
        arguments[0] = new Date(record.getMillis());
        dateFormat.format(arguments, text, null);
        text.append(' ');
        text.append(record.getSourceClassName() != null ? record.getSourceClassName() : record.getLoggerName());
        if (record.getSourceMethodName() != null) text.append(' ').append(record.getSourceMethodName());
        text.append(LINE_SEPARATOR);
        text.append(record.getLevel().getLocalizedName()).append(": ").append(formatMessage(record)).append(LINE_SEPARATOR);
        if (record.getThrown() != null) {
            StringWriter trace = new StringWriter();
            PrintWriter out = new PrintWriter(trace);
            record.getThrown().printStackTrace(out);
            out.close();
            text.append(trace.toString());
        }
        return text.toString();
    }
}
