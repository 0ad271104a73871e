package java.beans;

import java.util.EventListenerProxy;

/** A listener to one named constrained property, as {@link VetoableChangeSupport} lists it. */
public class VetoableChangeListenerProxy extends EventListenerProxy implements VetoableChangeListener {
    private final String propertyName;

    public VetoableChangeListenerProxy(String propertyName, VetoableChangeListener listener) {
        super(listener);
        this.propertyName = propertyName;
    }

    public void vetoableChange(PropertyChangeEvent event) throws PropertyVetoException {
        ((VetoableChangeListener) getListener()).vetoableChange(event);
    }

    public String getPropertyName() { return propertyName; }
}
