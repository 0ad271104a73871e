package java.beans;

import java.util.EventListenerProxy;

/** A listener to one named property, as {@link PropertyChangeSupport} lists it. */
public class PropertyChangeListenerProxy extends EventListenerProxy implements PropertyChangeListener {
    private final String propertyName;

    public PropertyChangeListenerProxy(String propertyName, PropertyChangeListener listener) {
        super(listener);
        this.propertyName = propertyName;
    }

    public void propertyChange(PropertyChangeEvent event) {
        ((PropertyChangeListener) getListener()).propertyChange(event);
    }

    public String getPropertyName() { return propertyName; }
}
