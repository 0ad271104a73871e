package java.beans;

import java.io.Serializable;
import java.util.ArrayList;
import java.util.Hashtable;
import java.util.List;
import java.util.Vector;

/**
 * Keeps a bean's listeners and tells them of changes: first those to every property, in the order they were added,
 * then those to the property that changed. A change between two equal values that are not null is no change.
 */
public class PropertyChangeSupport implements Serializable {
    private final Object source;
    private Vector listeners = new Vector();
    /** By property name, the support of the listeners to that property alone. */
    private Hashtable children;

    public PropertyChangeSupport(Object sourceBean) {
        if (sourceBean == null) throw new NullPointerException();
        source = sourceBean;
    }

    public synchronized void addPropertyChangeListener(PropertyChangeListener listener) {
        if (listener instanceof PropertyChangeListenerProxy) {
            PropertyChangeListenerProxy proxy = (PropertyChangeListenerProxy) listener;
            addPropertyChangeListener(proxy.getPropertyName(), (PropertyChangeListener) proxy.getListener());
        } else if (listener != null) {
            listeners.addElement(listener);
        }
    }

    public synchronized void removePropertyChangeListener(PropertyChangeListener listener) {
        if (listener instanceof PropertyChangeListenerProxy) {
            PropertyChangeListenerProxy proxy = (PropertyChangeListenerProxy) listener;
            removePropertyChangeListener(proxy.getPropertyName(), (PropertyChangeListener) proxy.getListener());
        } else {
            listeners.removeElement(listener);
        }
    }

    /** Those to one property come wrapped with its name. */
    public synchronized PropertyChangeListener[] getPropertyChangeListeners() {
        List all = new ArrayList(listeners);
        if (children != null) {
            for (java.util.Enumeration names = children.keys(); names.hasMoreElements();) {
                String name = (String) names.nextElement();
                PropertyChangeSupport child = (PropertyChangeSupport) children.get(name);
                for (int i = 0; i < child.listeners.size(); i++) {
                    all.add(new PropertyChangeListenerProxy(name, (PropertyChangeListener) child.listeners.get(i)));
                }
            }
        }
        return (PropertyChangeListener[]) all.toArray(new PropertyChangeListener[all.size()]);
    }

    public synchronized void addPropertyChangeListener(String propertyName, PropertyChangeListener listener) {
        if (listener == null || propertyName == null) return;
        if (children == null) children = new Hashtable();
        PropertyChangeSupport child = (PropertyChangeSupport) children.get(propertyName);
        if (child == null) {
            child = new PropertyChangeSupport(source);
            children.put(propertyName, child);
        }
        child.addPropertyChangeListener(listener);
    }

    public synchronized void removePropertyChangeListener(String propertyName, PropertyChangeListener listener) {
        PropertyChangeSupport child = child(propertyName);
        if (child != null) child.removePropertyChangeListener(listener);
    }

    public synchronized PropertyChangeListener[] getPropertyChangeListeners(String propertyName) {
        PropertyChangeSupport child = child(propertyName);
        if (child == null) return new PropertyChangeListener[0];
        return (PropertyChangeListener[]) child.listeners.toArray(new PropertyChangeListener[child.listeners.size()]);
    }

    private PropertyChangeSupport child(String propertyName) {
        return children == null || propertyName == null ? null : (PropertyChangeSupport) children.get(propertyName);
    }

    public void firePropertyChange(String propertyName, Object oldValue, Object newValue) {
        if (oldValue != null && newValue != null && oldValue.equals(newValue)) return;
        firePropertyChange(new PropertyChangeEvent(source, propertyName, oldValue, newValue));
    }

    public void firePropertyChange(String propertyName, int oldValue, int newValue) {
        if (oldValue != newValue) firePropertyChange(propertyName, new Integer(oldValue), new Integer(newValue));
    }

    public void firePropertyChange(String propertyName, boolean oldValue, boolean newValue) {
        if (oldValue == newValue) return;
        firePropertyChange(propertyName, Boolean.valueOf(oldValue), Boolean.valueOf(newValue));
    }

    /** Listeners are told outside the lock, so that they may add and remove listeners. */
    public void firePropertyChange(PropertyChangeEvent event) {
        Object oldValue = event.getOldValue();
        Object newValue = event.getNewValue();
        if (oldValue != null && newValue != null && oldValue.equals(newValue)) return;
        Object[] general;
        Object[] named = null;
        synchronized (this) {
            general = listeners.toArray();
            PropertyChangeSupport child = child(event.getPropertyName());
            if (child != null) named = child.listeners.toArray();
        }
        for (int i = 0; i < general.length; i++) ((PropertyChangeListener) general[i]).propertyChange(event);
        for (int i = 0; named != null && i < named.length; i++) {
            ((PropertyChangeListener) named[i]).propertyChange(event);
        }
    }

    public synchronized boolean hasListeners(String propertyName) {
        if (!listeners.isEmpty()) return true;
        PropertyChangeSupport child = child(propertyName);
        return child != null && !child.listeners.isEmpty();
    }
}
