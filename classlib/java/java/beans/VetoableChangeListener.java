package java.beans;

import java.util.EventListener;

/** Is asked before a constrained property changes, and may refuse by throwing. */
public interface VetoableChangeListener extends EventListener {
    void vetoableChange(PropertyChangeEvent event) throws PropertyVetoException;
}
