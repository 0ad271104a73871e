package java.text;

import java.io.Serializable;

/** Turns objects into text. */
public abstract class Format implements Serializable, Cloneable {
    public final String format(Object value) {
        return format(value, new StringBuffer(), new FieldPosition(0)).toString();
    }

    public abstract StringBuffer format(Object value, StringBuffer out, FieldPosition position);

    public abstract Object parseObject(String source, ParsePosition position);

    public Object parseObject(String source) throws ParseException {
        ParsePosition position = new ParsePosition(0);
        Object result = parseObject(source, position);
        if (position.getIndex() == 0) {
            throw new ParseException("Format.parseObject(String) failed", position.getErrorIndex());
        }
        return result;
    }

    public Object clone() {
        try {
            return super.clone();
        } catch (CloneNotSupportedException impossible) {
            throw new InternalError();
        }
    }
}
