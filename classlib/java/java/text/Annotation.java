package java.text;

/** Wraps an attribute's value so that a run of it is never joined with another run or split. */
public class Annotation {
    private final Object value;

    public Annotation(Object value) { this.value = value; }

    public Object getValue() { return value; }

    public String toString() { return getClass().getName() + "[value=" + value + "]"; }
}
