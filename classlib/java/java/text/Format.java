package java.text;

import java.io.Serializable;

/** Turns objects into text. */
public abstract class Format implements Serializable {
    public final String format(Object value) {
        return format(value, new StringBuffer(), new FieldPosition(0)).toString();
    }

    public abstract StringBuffer format(Object value, StringBuffer out, FieldPosition position);
}
