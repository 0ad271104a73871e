import java.beans.*;
import java.lang.reflect.Method;
import java.util.*;

/** Beans described from their methods' names or by their own BeanInfo, and the support of their bound properties. */
public class Beans {
    static void show(Object value) { System.out.println(value); }

    public interface ActionListener extends EventListener {
        void actionPerformed(EventObject event);
    }

    public static class Account {
        private final PropertyChangeSupport changes = new PropertyChangeSupport(this);
        private ActionListener action;
        private String owner;
        private boolean open;
        private long balance;
        private int[] scores = new int[2];

        public String getOwner() { return owner; }

        public void setOwner(String value) {
            String old = owner;
            owner = value;
            changes.firePropertyChange("owner", old, value);
        }

        public boolean isOpen() { return open; }

        public void setOpen(boolean value) {
            boolean old = open;
            open = value;
            changes.firePropertyChange("open", old, value);
        }

        public long getBalance() { return balance; }

        public void setBalance(long value) throws PropertyVetoException {
            PropertyChangeEvent change = new PropertyChangeEvent(this, "balance", new Long(balance), new Long(value));
            if (value < 0) throw new PropertyVetoException("no overdraft", change);
            balance = value;
        }

        public int[] getScores() { return scores; }

        public void setScores(int[] values) { scores = values; }

        public int getScores(int index) { return scores[index]; }

        public void setScores(int index, int value) { scores[index] = value; }

        public void setPassword(String value) {}

        public String getURL() { return null; }

        public int getMismatch() { return 0; }

        public void setMismatch(String value) {}

        public static int getCount() { return 0; }

        public void get() {}

        public void addPropertyChangeListener(PropertyChangeListener listener) { changes.addPropertyChangeListener(listener); }

        public void removePropertyChangeListener(PropertyChangeListener listener) {
            changes.removePropertyChangeListener(listener);
        }

        public void addActionListener(ActionListener listener) throws TooManyListenersException {
            if (action != null) throw new TooManyListenersException("one listener at a time");
            action = listener;
        }

        public void removeActionListener(ActionListener listener) { action = null; }

        public String toString() { return "account"; }
    }

    public static class Gauge extends Account {
        public int readLevel() { return 7; }

        public boolean getHidden() { return true; }
    }

    /** Found by its name; what it gives replaces what the names of Gauge's methods, and its superclass's, show. */
    public static class GaugeBeanInfo extends SimpleBeanInfo {
        public BeanDescriptor getBeanDescriptor() {
            BeanDescriptor bean = new BeanDescriptor(Gauge.class);
            bean.setDisplayName("A gauge");
            return bean;
        }

        public PropertyDescriptor[] getPropertyDescriptors() {
            try {
                PropertyDescriptor level = new PropertyDescriptor("level", Gauge.class, "readLevel", null);
                level.setDisplayName("Level (%)");
                return new PropertyDescriptor[] {level};
            } catch (IntrospectionException impossible) {
                throw new Error(impossible.getMessage());
            }
        }

        public int getDefaultPropertyIndex() { return 0; }
    }

    static String describe(PropertyDescriptor property) {
        StringBuffer text = new StringBuffer(property.getName()).append(':');
        text.append(property.getPropertyType() == null ? "-" : property.getPropertyType().getName()).append(':');
        text.append(property.getReadMethod() != null ? "r" : "").append(property.getWriteMethod() != null ? "w" : "");
        if (property.isBound()) text.append(" bound");
        if (property.isConstrained()) text.append(" constrained");
        if (property instanceof IndexedPropertyDescriptor) {
            text.append(" indexed ").append(((IndexedPropertyDescriptor) property).getIndexedPropertyType());
        }
        return text.toString();
    }

    static String describe(EventSetDescriptor events) {
        StringBuffer text = new StringBuffer(events.getName()).append(':').append(events.getListenerType().getName());
        if (events.isUnicast()) text.append(" unicast");
        Method[] methods = events.getListenerMethods();
        for (int i = 0; i < methods.length; i++) text.append(' ').append(methods[i].getName());
        return text.append(' ').append(events.getAddListenerMethod().getName()).toString();
    }

    public static void main(String[] args) throws Exception {
        introspection();
        refusals();
        changes();
    }

    static void introspection() throws Exception {
        BeanInfo info = Introspector.getBeanInfo(Account.class);
        PropertyDescriptor[] properties = info.getPropertyDescriptors();
        for (int i = 0; i < properties.length; i++) show(describe(properties[i]));
        // expect: URL:java.lang.String:r bound
        // expect: balance:long:rw bound constrained
        // expect: class:java.lang.Class:r
        // expect: mismatch:int:r bound
        // expect: open:boolean:rw bound
        // expect: owner:java.lang.String:rw bound
        // expect: password:java.lang.String:w bound
        // expect: scores:[I:rw bound indexed int
        EventSetDescriptor[] events = info.getEventSetDescriptors();
        for (int i = 0; i < events.length; i++) show(describe(events[i]));
        // expect: action:Beans$ActionListener unicast actionPerformed addActionListener
        // expect: propertyChange:java.beans.PropertyChangeListener propertyChange addPropertyChangeListener
        show(info.getBeanDescriptor().getName() + " " + info.getBeanDescriptor().getBeanClass().getName() + " "
             + info.getDefaultPropertyIndex() + " " + (Introspector.getBeanInfo(Account.class) == info));
        // expect: Beans$Account Beans$Account -1 true

        BeanInfo own = Introspector.getBeanInfo(Account.class, Object.class);
        MethodDescriptor[] methods = own.getMethodDescriptors();
        StringBuffer names = new StringBuffer().append(own.getPropertyDescriptors().length).append(':');
        for (int i = 0; i < methods.length; i++) names.append(' ').append(methods[i].getName());
        show(names);
        // expect: 7: addActionListener addPropertyChangeListener get getBalance getCount getMismatch getOwner getScores getScores getURL isOpen removeActionListener removePropertyChangeListener setBalance setMismatch setOpen setOwner setPassword setScores setScores toString

        BeanInfo gauge = Introspector.getBeanInfo(Gauge.class);
        PropertyDescriptor level = gauge.getPropertyDescriptors()[0];
        show(gauge.getBeanDescriptor().getDisplayName() + " | " + gauge.getPropertyDescriptors().length + " "
             + describe(level) + " " + level.getDisplayName() + " " + level.getShortDescription() + " "
             + gauge.getDefaultPropertyIndex() + " " + gauge.getEventSetDescriptors().length);
        // expect: A gauge | 1 level:int:r Level (%) Level (%) 0 2
        PropertyDescriptor[] named = Introspector.getBeanInfo(Gauge.class, Introspector.IGNORE_IMMEDIATE_BEANINFO)
                                         .getPropertyDescriptors();
        names = new StringBuffer();
        for (int i = 0; i < named.length; i++) names.append(' ').append(named[i].getName());
        show(names); // expect:  URL balance class hidden mismatch open owner password scores

        String[] words = {"FooBah", "X", "URL", "uRL", ""};
        names = new StringBuffer();
        for (int i = 0; i < words.length; i++) names.append(Introspector.decapitalize(words[i])).append(',');
        show(names + "" + Introspector.decapitalize(null)); // expect: fooBah,x,URL,uRL,,null

        PropertyDescriptor open = new PropertyDescriptor("open", Account.class);
        IndexedPropertyDescriptor scores = new IndexedPropertyDescriptor("scores", Account.class);
        show(describe(open) + " " + open.getReadMethod().getName() + " | " + describe(scores) + " "
             + scores.getIndexedWriteMethod().getName() + " " + open.equals(new PropertyDescriptor("open", Account.class)));
        // expect: open:boolean:rw isOpen | scores:[I:rw indexed int setScores true

        EventSetDescriptor changes = new EventSetDescriptor(Account.class, "propertyChange",
            PropertyChangeListener.class, "propertyChange");
        changes.setValue("since", "1.0");
        changes.setShortDescription("tells of changes");
        show(describe(changes) + " " + changes.getRemoveListenerMethod().getName() + " " + changes.getValue("since")
             + " " + Collections.list(changes.attributeNames()) + " " + changes.getDisplayName() + ": "
             + changes.getShortDescription() + " " + changes.isInDefaultEventSet() + " " + changes.isExpert());
        // expect: propertyChange:java.beans.PropertyChangeListener propertyChange addPropertyChangeListener removePropertyChangeListener 1.0 [since] propertyChange: tells of changes true false
        try {
            new EventSetDescriptor(String.class, "propertyChange", PropertyChangeListener.class, "propertyChange");
        } catch (IntrospectionException refused) {
            show(refused.getMessage()); // expect: No method "addPropertyChangeListener" with 1 arg(s) of matching types.
        }
        SimpleBeanInfo nothing = new SimpleBeanInfo();
        show(nothing.getPropertyDescriptors() + " " + nothing.getDefaultEventIndex() + " "
             + nothing.getIcon(BeanInfo.ICON_COLOR_16x16) + " " + new BeanDescriptor(Account.class, Gauge.class).getCustomizerClass().getName()
             + " " + new MethodDescriptor(Account.class.getMethod("get", null)).getParameterDescriptors());
        // expect: null -1 null Beans$Gauge null
    }

    static void refusals() {
        Object[][] cases = {{"nothing", null}, {"password", null}, {"mismatch", null}, {"", null}, {"owner", "indexed"},
                            {"x", "methods"}, {"stop", "stop"}};
        for (int i = 0; i < cases.length; i++) {
            String name = (String) cases[i][0];
            try {
                if (cases[i][1] == null) {
                    new PropertyDescriptor(name, Account.class);
                } else if (cases[i][1].equals("indexed")) {
                    new IndexedPropertyDescriptor(name, Account.class);
                } else if (cases[i][1].equals("methods")) {
                    new PropertyDescriptor(name, Account.class.getMethod("getOwner", null),
                        Account.class.getMethod("setOpen", new Class[] {Boolean.TYPE}));
                } else {
                    Introspector.getBeanInfo(Account.class, String.class);
                }
                show("accepted " + name);
            } catch (IntrospectionException refused) {
                show(refused.getMessage());
            } catch (NoSuchMethodException impossible) {
                show(impossible);
            }
        }
        // expect: No method "getNothing" with 0 arg(s)
        // expect: No method "getPassword" with 0 arg(s)
        // expect: No method "setMismatch" with 1 arg(s) of matching types.
        // expect: bad property name
        // expect: No method "getOwner" with 1 arg(s) of matching types.
        // expect: type mismatch between read and write methods
        // expect: java.lang.String not superclass of Beans$Account
    }

    static void changes() throws Exception {
        final List heard = new ArrayList();
        Account account = new Account();
        PropertyChangeListener everything = new PropertyChangeListener() {
            public void propertyChange(PropertyChangeEvent event) {
                heard.add(event.getPropertyName() + " " + event.getOldValue() + "->" + event.getNewValue());
            }
        };
        account.addPropertyChangeListener(everything);
        PropertyChangeSupport support = new PropertyChangeSupport(account);
        support.addPropertyChangeListener(everything);
        support.addPropertyChangeListener("owner", new PropertyChangeListener() {
            public void propertyChange(PropertyChangeEvent event) { heard.add("owner only: " + event); }
        });
        account.setOwner("Ann");
        account.setOwner("Ann");
        account.setOpen(true);
        support.firePropertyChange("owner", null, "Bob");
        support.firePropertyChange("count", 1, 1);
        support.firePropertyChange("count", false, true);
        support.firePropertyChange(null, null, null);
        for (int i = 0; i < heard.size(); i++) show(heard.get(i));
        // expect: owner null->Ann
        // expect: open false->true
        // expect: owner null->Bob
        // expect: owner only: java.beans.PropertyChangeEvent[source=account]
        // expect: count false->true
        // expect: null null->null
        PropertyChangeListener[] listeners = support.getPropertyChangeListeners();
        PropertyChangeListenerProxy proxy = (PropertyChangeListenerProxy) listeners[1];
        StringBuffer state = new StringBuffer().append(listeners.length).append(' ').append(proxy.getPropertyName());
        support.removePropertyChangeListener(everything);
        state.append(' ').append(support.hasListeners("count")).append(' ').append(support.hasListeners("owner"));
        support.removePropertyChangeListener(proxy);
        state.append(' ').append(support.hasListeners("owner")).append(' ').append(support.getPropertyChangeListeners("owner").length);
        show(state); // expect: 2 owner false true false 0

        try {
            account.setBalance(-5);
        } catch (PropertyVetoException refused) {
            show(refused.getMessage() + " " + refused.getPropertyChangeEvent().getNewValue()); // expect: no overdraft -5
        }
        ActionListener ignoring = new ActionListener() {
            public void actionPerformed(EventObject event) {}
        };
        account.addActionListener(ignoring);
        try {
            account.addActionListener(ignoring);
        } catch (TooManyListenersException refused) {
            show(refused.getMessage()); // expect: one listener at a time
        }
        try {
            new PropertyChangeSupport(null);
        } catch (NullPointerException refused) {
            show("no support without a source"); // expect: no support without a source
        }
        try {
            new EventObject(null);
        } catch (IllegalArgumentException refused) {
            show(refused.getMessage() + " " + new EventObject("here")); // expect: null source java.util.EventObject[source=here]
        }
    }
}
