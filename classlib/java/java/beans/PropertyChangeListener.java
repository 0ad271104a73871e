package java.beans;

import java.util.EventListener;

/** Is told when a bound property changes. */
public interface PropertyChangeListener extends EventListener {
    void propertyChange(PropertyChangeEvent event);
}
