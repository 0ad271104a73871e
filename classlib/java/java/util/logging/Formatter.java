package java.util.logging;

import java.text.MessageFormat;

/** Turns records into text; a handler writes a formatter's head before its first record and its tail at the end. */
public abstract class Formatter {
    protected Formatter() {}

    public abstract String format(LogRecord record);

    public String getHead(Handler h) { return ""; }

    public String getTail(Handler h) { return ""; }

    /** The message, from the record's bundle if it names one there, with its parameters put in where it asks for them. */
    public synchronized String formatMessage(LogRecord record) {
        String format = record.getMessage();
        java.util.ResourceBundle catalog = record.getResourceBundle();
        if (catalog != null && format != null) {
            try {
                format = catalog.getString(format);
            } catch (java.util.MissingResourceException e) {
            }
        }
        Object[] parameters = record.getParameters();
        if (format == null || parameters == null || parameters.length == 0) return format;
        if (format.indexOf("{0") < 0 && format.indexOf("{1") < 0 && format.indexOf("{2") < 0 && format.indexOf("{3") < 0) {
            return format;
        }
        try {
            return MessageFormat.format(format, parameters);
        } catch (IllegalArgumentException e) {
            return format;
        }
    }
}
