package java.beans;

/**
 * Shows a property's value as text and reads it back, for tools that edit beans. The library has no graphics, so an
 * editor here neither paints its value nor offers a component of its own.
 */
public interface PropertyEditor {
    void setValue(Object value);

    Object getValue();

    boolean isPaintable();

    /** A Java expression that makes the value, such as "5" or "\"text\"". */
    String getJavaInitializationString();

    /** Null if the value cannot be shown as text. */
    String getAsText();

    void setAsText(String text) throws IllegalArgumentException;

    /** The only texts that the value may take, or null. */
    String[] getTags();

    boolean supportsCustomEditor();

    void addPropertyChangeListener(PropertyChangeListener listener);

    void removePropertyChangeListener(PropertyChangeListener listener);
}
