package java.text;

import java.util.Map;
import java.util.Set;

/** A cursor over text whose characters carry attributes, which it walks in runs of equal values. */
public interface AttributedCharacterIterator extends CharacterIterator {
    /** The key of an attribute; two are the same key only if they are the same object. */
    class Attribute implements java.io.Serializable {
        private static final long serialVersionUID = -9142742483513960612L;
        private static final java.util.Map instances = new java.util.HashMap();

        public static final Attribute LANGUAGE = new Attribute("language");
        public static final Attribute READING = new Attribute("reading");
        public static final Attribute INPUT_METHOD_SEGMENT = new Attribute("input_method_segment");

        private final String name;

        protected Attribute(String name) {
            this.name = name;
            if (getClass() == Attribute.class) {
                synchronized (instances) {
                    instances.put(name, this);
                }
            }
        }

        public final boolean equals(Object obj) { return this == obj; }

        public final int hashCode() { return super.hashCode(); }

        public String toString() { return getClass().getName() + "(" + name + ")"; }

        protected String getName() { return name; }

        protected Object readResolve() throws java.io.InvalidObjectException {
            if (getClass() != Attribute.class) throw new java.io.InvalidObjectException("subclass didn't correctly implement readResolve");
            synchronized (instances) {
                Object known = instances.get(name);
                if (known == null) throw new java.io.InvalidObjectException("unknown attribute name");
                return known;
            }
        }
    }

    int getRunStart();
    int getRunStart(Attribute attribute);
    int getRunStart(Set attributes);
    int getRunLimit();
    int getRunLimit(Attribute attribute);
    int getRunLimit(Set attributes);
    Map getAttributes();
    Object getAttribute(Attribute attribute);
    Set getAllAttributeKeys();
}
