package java.util.logging;

import java.text.SimpleDateFormat;
import java.util.Date;

/** Each record as a record element of the logger document type, inside a log element. */
public class XMLFormatter extends Formatter {
    private final SimpleDateFormat isoDate = new SimpleDateFormat("yyyy-MM-dd'T'HH:mm:ss");

    public XMLFormatter() {}

    private static void escape(StringBuffer out, String text) {
        if (text == null) text = "null";
        for (int i = 0; i < text.length(); i++) {
            char c = text.charAt(i);
            if (c == '<') out.append("&lt;");
            else if (c == '>') out.append("&gt;");
            else if (c == '&') out.append("&amp;");
            else out.append(c);
        }
    }

    private static void element(StringBuffer out, String name, String value) {
        out.append("  <").append(name).append('>');
        escape(out, value);
        out.append("</").append(name).append(">\n");
    }

    public synchronized String format(LogRecord record) {
        StringBuffer out = new StringBuffer(500);
        out.append("<record>\n");
        element(out, "date", isoDate.format(new Date(record.getMillis())));
        out.append("  <millis>").append(record.getMillis()).append("</millis>\n");
        out.append("  <sequence>").append(record.getSequenceNumber()).append("</sequence>\n");
        if (record.getLoggerName() != null) element(out, "logger", record.getLoggerName());
        element(out, "level", record.getLevel().toString());
        if (record.getSourceClassName() != null) element(out, "class", record.getSourceClassName());
        if (record.getSourceMethodName() != null) element(out, "method", record.getSourceMethodName());
        out.append("  <thread>").append(record.getThreadID()).append("</thread>\n");
        if (record.getMessage() != null) element(out, "message", formatMessage(record));
        if (record.getResourceBundle() != null && record.getMessage() != null) {
            try {
                record.getResourceBundle().getString(record.getMessage());
                element(out, "key", record.getMessage());
                element(out, "catalog", record.getResourceBundleName());
            } catch (java.util.MissingResourceException e) {
            }
        }
        Object[] parameters = record.getParameters();
        if (parameters != null && parameters.length != 0 && record.getMessage() != null
            && record.getMessage().indexOf("{") == -1) {
            for (int i = 0; i < parameters.length; i++) element(out, "param", String.valueOf(parameters[i]));
        }
        if (record.getThrown() != null) {
            Throwable thrown = record.getThrown();
            out.append("  <exception>\n");
            out.append("  ");
            element(out, "message", thrown.toString());
            StackTraceElement[] trace = thrown.getStackTrace();
            for (int i = 0; i < trace.length; i++) {
                out.append("    <frame>\n");
                out.append("    ");
                element(out, "class", trace[i].getClassName());
                out.append("    ");
                element(out, "method", trace[i].getMethodName());
                if (trace[i].getLineNumber() >= 0) {
                    out.append("      <line>").append(trace[i].getLineNumber()).append("</line>\n");
                }
                out.append("    </frame>\n");
            }
            out.append("  </exception>\n");
        }
        out.append("</record>\n");
        return out.toString();
    }

    public String getHead(Handler h) {
        String encoding = h == null ? null : h.getEncoding();
        if (encoding == null) encoding = System.getProperty("file.encoding", "UTF-8");
        return "<?xml version=\"1.0\" encoding=\"" + encoding + "\" standalone=\"no\"?>\n"
            + "<!DOCTYPE log SYSTEM \"logger.dtd\">\n<log>\n";
    }

    public String getTail(Handler h) { return "</log>\n"; }
}
