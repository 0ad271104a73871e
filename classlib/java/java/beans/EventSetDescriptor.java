package java.beans;

import java.lang.reflect.Method;

/**
 * A kind of event that a bean sends: the listener interface, whose methods it calls, and the methods that add and
 * remove a listener. A source that takes one listener at a time is unicast.
 */
public class EventSetDescriptor extends FeatureDescriptor {
    private final Class listenerType;
    private final MethodDescriptor[] listenerMethods;
    private final Method addListenerMethod;
    private final Method removeListenerMethod;
    private boolean unicast;
    private boolean inDefaultEventSet = true;

    /**
     * For the plainest pattern: an event set "fred" whose single method is called on a FredListener, added by
     * addFredListener and removed by removeFredListener.
     */
    public EventSetDescriptor(Class sourceClass, String eventSetName, Class listenerType, String listenerMethodName)
        throws IntrospectionException {
        this(sourceClass, eventSetName, listenerType, new String[] {listenerMethodName},
            "add" + shortName(listenerType), "remove" + shortName(listenerType));
    }

    public EventSetDescriptor(Class sourceClass, String eventSetName, Class listenerType, String[] listenerMethodNames,
        String addListenerMethodName, String removeListenerMethodName) throws IntrospectionException {
        this(eventSetName, listenerType, listenerMethodsNamed(listenerType, listenerMethodNames),
            Introspector.findMethod(sourceClass, addListenerMethodName, 1, new Class[] {listenerType}),
            Introspector.findMethod(sourceClass, removeListenerMethodName, 1, new Class[] {listenerType}));
    }

    public EventSetDescriptor(String eventSetName, Class listenerType, Method[] listenerMethods,
        Method addListenerMethod, Method removeListenerMethod) throws IntrospectionException {
        this(eventSetName, listenerType, describe(listenerMethods), addListenerMethod, removeListenerMethod);
    }

    public EventSetDescriptor(String eventSetName, Class listenerType, MethodDescriptor[] listenerMethodDescriptors,
        Method addListenerMethod, Method removeListenerMethod) throws IntrospectionException {
        setName(eventSetName);
        this.listenerType = listenerType;
        listenerMethods = (MethodDescriptor[]) listenerMethodDescriptors.clone();
        this.addListenerMethod = addListenerMethod;
        this.removeListenerMethod = removeListenerMethod;
        Class[] thrown = addListenerMethod == null ? new Class[0] : addListenerMethod.getExceptionTypes();
        for (int i = 0; i < thrown.length; i++) {
            if (thrown[i] == java.util.TooManyListenersException.class) unicast = true;
        }
    }

    private static String shortName(Class type) {
        String name = type.getName();
        return name.substring(name.lastIndexOf('.') + 1);
    }

    private static Method[] listenerMethodsNamed(Class listenerType, String[] names) throws IntrospectionException {
        Method[] methods = new Method[names.length];
        for (int i = 0; i < names.length; i++) methods[i] = Introspector.findMethod(listenerType, names[i], 1, null);
        return methods;
    }

    private static MethodDescriptor[] describe(Method[] methods) {
        MethodDescriptor[] result = new MethodDescriptor[methods.length];
        for (int i = 0; i < methods.length; i++) result[i] = new MethodDescriptor(methods[i]);
        return result;
    }

    public Class getListenerType() { return listenerType; }

    public Method[] getListenerMethods() {
        Method[] result = new Method[listenerMethods.length];
        for (int i = 0; i < result.length; i++) result[i] = listenerMethods[i].getMethod();
        return result;
    }

    public MethodDescriptor[] getListenerMethodDescriptors() { return (MethodDescriptor[]) listenerMethods.clone(); }

    public Method getAddListenerMethod() { return addListenerMethod; }

    public Method getRemoveListenerMethod() { return removeListenerMethod; }

    public void setUnicast(boolean unicast) { this.unicast = unicast; }

    public boolean isUnicast() { return unicast; }

    public void setInDefaultEventSet(boolean inDefaultEventSet) { this.inDefaultEventSet = inDefaultEventSet; }

    public boolean isInDefaultEventSet() { return inDefaultEventSet; }
}
