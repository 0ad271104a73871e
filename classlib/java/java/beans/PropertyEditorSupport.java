package java.beans;

import java.util.Vector;

/** An editor to build on: it keeps the value and tells its listeners, the editor's source as theirs, of each change. */
public class PropertyEditorSupport implements PropertyEditor {
    private final Object source;
    private final Vector listeners = new Vector();
    private Object value;

    protected PropertyEditorSupport() { source = this; }

    protected PropertyEditorSupport(Object source) {
        if (source == null) throw new NullPointerException();
        this.source = source;
    }

    public void setValue(Object value) {
        this.value = value;
        firePropertyChange();
    }

    public Object getValue() { return value; }

    public boolean isPaintable() { return false; }

    public String getJavaInitializationString() { return "???"; }

    public String getAsText() { return value instanceof String ? (String) value : "" + value; }

    /** Only a string value can be set from text here; an editor of any other kind says how. */
    public void setAsText(String text) throws IllegalArgumentException {
        if (!(value instanceof String)) throw new IllegalArgumentException(text);
        setValue(text);
    }

    public String[] getTags() { return null; }

    public boolean supportsCustomEditor() { return false; }

    public synchronized void addPropertyChangeListener(PropertyChangeListener listener) {
        listeners.addElement(listener);
    }

    public synchronized void removePropertyChangeListener(PropertyChangeListener listener) {
        listeners.removeElement(listener);
    }

    /** The event names no property and carries no values. */
    public void firePropertyChange() {
        Object[] told;
        synchronized (this) {
            told = listeners.toArray();
        }
        PropertyChangeEvent event = new PropertyChangeEvent(source, null, null, null);
        for (int i = 0; i < told.length; i++) ((PropertyChangeListener) told[i]).propertyChange(event);
    }
}
