package java.lang;

import java.util.HashMap;
import java.util.Iterator;
import java.util.Map;
import java.util.WeakHashMap;

/** A thread-local variable that a new thread takes over from the thread that creates it. */
public class InheritableThreadLocal extends ThreadLocal {
    public InheritableThreadLocal() {}

    protected Object childValue(Object parentValue) { return parentValue; }

    Map valuesOf(Thread thread) {
        if (thread.inheritableLocals == null) thread.inheritableLocals = new WeakHashMap();
        return thread.inheritableLocals;
    }

    static Map valuesForChild(Map parentValues) {
        Map values = new WeakHashMap();
        // Over a copy, since childValue may use other variables.
        for (Iterator entries = new HashMap(parentValues).entrySet().iterator(); entries.hasNext();) {
            Map.Entry entry = (Map.Entry) entries.next();
            InheritableThreadLocal variable = (InheritableThreadLocal) ((Key) entry.getKey()).variable;
            values.put(entry.getKey(), variable.childValue(entry.getValue()));
        }
        return values;
    }
}
