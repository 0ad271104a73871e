package java.lang;

import java.util.Map;
import java.util.WeakHashMap;

/** A variable of which every thread has its own copy. The copies go when the thread or the variable does. */
public class ThreadLocal {
    /** Stands for the variable in the threads' tables, whatever a subclass does to equality. */
    static final class Key {
        final ThreadLocal variable;
        private final int hash = super.hashCode();

        Key(ThreadLocal variable) { this.variable = variable; }

        public int hashCode() { return hash; }
    }

    private final Key key = new Key(this);

    public ThreadLocal() {}

    protected Object initialValue() { return null; }

    public Object get() {
        Map values = valuesOf(Thread.currentThread());
        Object value = values.get(key);
        if (value == null && !values.containsKey(key)) {
            value = initialValue();
            values.put(key, value);
        }
        return value;
    }

    public void set(Object value) { valuesOf(Thread.currentThread()).put(key, value); }

    Map valuesOf(Thread thread) {
        if (thread.locals == null) thread.locals = new WeakHashMap();
        return thread.locals;
    }
}
