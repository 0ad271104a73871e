package java.beans;

import java.io.Serializable;
import java.util.ArrayList;
import java.util.Hashtable;
import java.util.Iterator;
import java.util.List;
import java.util.Map;
import java.util.Vector;

/**
 * Keeps a bean's listeners to its constrained properties and asks them about changes: those to every property in the
 * order they were added, then those to the property itself. When one refuses, all of them are told of the change
 * back to the old value, and the refusal is thrown. A change between equal values that are not null is none.
 */
public class VetoableChangeSupport implements Serializable {
    private final Object source;
    private final Vector listeners = new Vector();
    /** By property name, the listeners to that property alone. */
    private final Hashtable named = new Hashtable();

    public VetoableChangeSupport(Object sourceBean) {
        if (sourceBean == null) throw new NullPointerException();
        source = sourceBean;
    }

    public synchronized void addVetoableChangeListener(VetoableChangeListener listener) {
        if (listener instanceof VetoableChangeListenerProxy) {
            VetoableChangeListenerProxy proxy = (VetoableChangeListenerProxy) listener;
            addVetoableChangeListener(proxy.getPropertyName(), (VetoableChangeListener) proxy.getListener());
        } else if (listener != null) {
            listeners.addElement(listener);
        }
    }

    public synchronized void removeVetoableChangeListener(VetoableChangeListener listener) {
        if (listener instanceof VetoableChangeListenerProxy) {
            VetoableChangeListenerProxy proxy = (VetoableChangeListenerProxy) listener;
            removeVetoableChangeListener(proxy.getPropertyName(), (VetoableChangeListener) proxy.getListener());
        } else {
            listeners.removeElement(listener);
        }
    }

    public synchronized void addVetoableChangeListener(String propertyName, VetoableChangeListener listener) {
        if (listener == null || propertyName == null) return;
        Vector those = (Vector) named.get(propertyName);
        if (those == null) named.put(propertyName, those = new Vector());
        those.addElement(listener);
    }

    public synchronized void removeVetoableChangeListener(String propertyName, VetoableChangeListener listener) {
        Vector those = propertyName == null ? null : (Vector) named.get(propertyName);
        if (those != null) those.removeElement(listener);
    }

    /** Those to one property come wrapped with its name. */
    public synchronized VetoableChangeListener[] getVetoableChangeListeners() {
        List all = new ArrayList(listeners);
        for (Iterator entries = named.entrySet().iterator(); entries.hasNext();) {
            Map.Entry entry = (Map.Entry) entries.next();
            Vector those = (Vector) entry.getValue();
            for (int i = 0; i < those.size(); i++) {
                all.add(new VetoableChangeListenerProxy((String) entry.getKey(), (VetoableChangeListener) those.get(i)));
            }
        }
        return (VetoableChangeListener[]) all.toArray(new VetoableChangeListener[all.size()]);
    }

    public synchronized VetoableChangeListener[] getVetoableChangeListeners(String propertyName) {
        Vector those = propertyName == null ? null : (Vector) named.get(propertyName);
        if (those == null) return new VetoableChangeListener[0];
        return (VetoableChangeListener[]) those.toArray(new VetoableChangeListener[those.size()]);
    }

    public synchronized boolean hasListeners(String propertyName) {
        Vector those = propertyName == null ? null : (Vector) named.get(propertyName);
        return !listeners.isEmpty() || those != null && !those.isEmpty();
    }

    public void fireVetoableChange(String propertyName, Object oldValue, Object newValue)
        throws PropertyVetoException {
        fireVetoableChange(new PropertyChangeEvent(source, propertyName, oldValue, newValue));
    }

    public void fireVetoableChange(String propertyName, int oldValue, int newValue) throws PropertyVetoException {
        if (oldValue != newValue) fireVetoableChange(propertyName, new Integer(oldValue), new Integer(newValue));
    }

    public void fireVetoableChange(String propertyName, boolean oldValue, boolean newValue)
        throws PropertyVetoException {
        if (oldValue != newValue) fireVetoableChange(propertyName, Boolean.valueOf(oldValue), Boolean.valueOf(newValue));
    }

    /** Listeners are asked outside the lock, so that they may add and remove listeners. */
    public void fireVetoableChange(PropertyChangeEvent event) throws PropertyVetoException {
        Object oldValue = event.getOldValue(), newValue = event.getNewValue();
        if (oldValue != null && newValue != null && oldValue.equals(newValue)) return;
        List asked;
        synchronized (this) {
            asked = new ArrayList(listeners);
            Vector those = event.getPropertyName() == null ? null : (Vector) named.get(event.getPropertyName());
            if (those != null) asked.addAll(those);
        }
        for (int i = 0; i < asked.size(); i++) {
            try {
                ((VetoableChangeListener) asked.get(i)).vetoableChange(event);
            } catch (PropertyVetoException veto) {
                PropertyChangeEvent back = new PropertyChangeEvent(source, event.getPropertyName(), newValue, oldValue);
                for (int j = 0; j < asked.size(); j++) {
                    try {
                        ((VetoableChangeListener) asked.get(j)).vetoableChange(back);
                    } catch (PropertyVetoException ignored) {
                        // The way back cannot be refused.
                    }
                }
                throw veto;
            }
        }
    }
}
