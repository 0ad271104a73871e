package java.beans;

import java.awt.Image;
import java.lang.reflect.Method;
import java.lang.reflect.Modifier;
import java.util.ArrayList;
import java.util.EventListener;
import java.util.EventObject;
import java.util.Iterator;
import java.util.List;
import java.util.Map;
import java.util.TreeMap;
import java.util.WeakHashMap;

/**
 * Describes a bean from the names of its public methods, and from a class named after it with "BeanInfo" appended,
 * if there is one: {@code getName()}, {@code isName()} and {@code setName(value)} make properties (with {@code
 * getName(int)} and {@code setName(int, value)} indexed ones), {@code addFooListener} and {@code removeFooListener}
 * make the event set "foo", and every public method is a method. A class describes itself on top of its superclass,
 * down to a stop class; a part of the description that its BeanInfo gives replaces what the names show, inherited
 * parts included. Properties, events and methods are listed by name.
 */
public class Introspector {
    public static final int USE_ALL_BEANINFO = 1;
    public static final int IGNORE_IMMEDIATE_BEANINFO = 2;
    public static final int IGNORE_ALL_BEANINFO = 3;

    /** Of the classes described whole, down to Object, with every BeanInfo. */
    private static final Map cache = new WeakHashMap();
    private static String[] searchPath = {};

    /** A resettable machine calls this before each reset, after which the use's classes are gone. */
    private static boolean kyxJVMTidyUp() {
        synchronized (cache) {
            cache.clear();
        }
        return true;
    }

    private final Class beanClass;
    private final BeanInfo explicit;
    private final BeanInfo superInfo;
    private final BeanInfo[] additional;

    private Introspector(Class beanClass, Class stopClass, int flags) throws IntrospectionException {
        this.beanClass = beanClass;
        explicit = flags == USE_ALL_BEANINFO ? findExplicitInfo(beanClass) : null;
        Class superclass = beanClass.getSuperclass();
        int superFlags = flags == IGNORE_IMMEDIATE_BEANINFO ? USE_ALL_BEANINFO : flags;
        boolean atStop = superclass == null || superclass == stopClass;
        superInfo = atStop ? null : new Introspector(superclass, stopClass, superFlags).describe();
        BeanInfo[] more = explicit == null ? null : explicit.getAdditionalBeanInfo();
        additional = more == null ? new BeanInfo[0] : more;
    }

    public static BeanInfo getBeanInfo(Class beanClass) throws IntrospectionException {
        synchronized (cache) {
            BeanInfo known = (BeanInfo) cache.get(beanClass);
            if (known != null) return known;
        }
        BeanInfo info = new Introspector(beanClass, null, USE_ALL_BEANINFO).describe();
        synchronized (cache) {
            cache.put(beanClass, info);
        }
        return info;
    }

    public static BeanInfo getBeanInfo(Class beanClass, int flags) throws IntrospectionException {
        if (flags == USE_ALL_BEANINFO) return getBeanInfo(beanClass);
        return new Introspector(beanClass, null, flags).describe();
    }

    /** Leaves out what the stop class and its superclasses have. */
    public static BeanInfo getBeanInfo(Class beanClass, Class stopClass) throws IntrospectionException {
        if (stopClass == null) return getBeanInfo(beanClass);
        boolean below = false;
        for (Class c = beanClass.getSuperclass(); c != null && !below; c = c.getSuperclass()) below = c == stopClass;
        if (!below) throw new IntrospectionException(stopClass.getName() + " not superclass of " + beanClass.getName());
        return new Introspector(beanClass, stopClass, USE_ALL_BEANINFO).describe();
    }

    /** "FooBah" becomes "fooBah" and "X" becomes "x", but "URL" stays "URL". */
    public static String decapitalize(String name) {
        if (name == null || name.length() == 0) return name;
        if (name.length() > 1 && Character.isUpperCase(name.charAt(1)) && Character.isUpperCase(name.charAt(0))) {
            return name;
        }
        return Character.toLowerCase(name.charAt(0)) + name.substring(1);
    }

    static String capitalize(String name) {
        if (name == null || name.length() == 0) return name;
        return Character.toUpperCase(name.charAt(0)) + name.substring(1);
    }

    public static synchronized String[] getBeanInfoSearchPath() { return (String[]) searchPath.clone(); }

    /** The packages in which a bean's BeanInfo is looked for when it is not beside the bean. */
    public static synchronized void setBeanInfoSearchPath(String[] path) { searchPath = (String[]) path.clone(); }

    public static void flushCaches() {
        synchronized (cache) {
            cache.clear();
        }
    }

    public static void flushFromCaches(Class beanClass) {
        synchronized (cache) {
            cache.remove(beanClass);
        }
    }

    /** The method of that name and number of parameters, of those types if they are given, among the public ones. */
    static Method findMethod(Class type, String name, int argCount, Class[] types) throws IntrospectionException {
        Method method = findMethodOrNull(type, name, argCount, types);
        if (method != null) return method;
        throw new IntrospectionException("No method \"" + name + "\" with " + argCount + " arg(s)"
                                         + (types == null ? "" : " of matching types."));
    }

    static Method findMethodOrNull(Class type, String name, int argCount, Class[] types) {
        if (type == null || name == null) return null;
        Method[] methods = type.getMethods();
        for (int i = 0; i < methods.length; i++) {
            Class[] parameters = methods[i].getParameterTypes();
            if (methods[i].getName().equals(name) && parameters.length == argCount
                && (types == null || java.util.Arrays.equals(parameters, types))) {
                return methods[i];
            }
        }
        return null;
    }

    private static BeanInfo findExplicitInfo(Class beanClass) {
        return (BeanInfo) find(beanClass, "BeanInfo", getBeanInfoSearchPath(), BeanInfo.class);
    }

    /**
     * An instance of the class named for the type and the suffix, in the type's package or else in one of the
     * packages of the path, made by the type's loader; null if there is none of the wanted kind.
     */
    static Object find(Class type, String suffix, String[] path, Class wanted) {
        String name = type.getName() + suffix;
        Object found = instantiate(name, type.getClassLoader(), wanted);
        String shortName = name.substring(name.lastIndexOf('.') + 1);
        for (int i = 0; found == null && i < path.length; i++) {
            found = instantiate(path[i] + '.' + shortName, type.getClassLoader(), wanted);
        }
        return found;
    }

    /** Null unless the class is there and is of the wanted kind, and can be made. */
    private static Object instantiate(String name, ClassLoader loader, Class wanted) {
        try {
            if (loader == null) loader = ClassLoader.getSystemClassLoader();
            Object made = Class.forName(name, true, loader).newInstance();
            return wanted.isInstance(made) ? made : null;
        } catch (Exception absent) {
            return null;
        } catch (LinkageError absent) {
            return null;
        }
    }

    // Describing.

    private BeanInfo describe() throws IntrospectionException {
        PropertyDescriptor[] properties = properties();
        EventSetDescriptor[] events = events();
        BeanDescriptor bean = explicit == null ? null : explicit.getBeanDescriptor();
        return new GenericBeanInfo(bean == null ? new BeanDescriptor(beanClass) : bean, properties,
            defaultIndex(properties, explicit == null ? null : explicit.getPropertyDescriptors(),
                explicit == null ? -1 : explicit.getDefaultPropertyIndex()),
            events,
            defaultIndex(events, explicit == null ? null : explicit.getEventSetDescriptors(),
                explicit == null ? -1 : explicit.getDefaultEventIndex()),
            methods(), explicit);
    }

    /** Where the default that the BeanInfo names stands in the merged list. */
    private static int defaultIndex(FeatureDescriptor[] merged, FeatureDescriptor[] given, int index) {
        if (given == null || index < 0 || index >= given.length) return -1;
        for (int i = 0; i < merged.length; i++) {
            if (merged[i].getName().equals(given[index].getName())) return i;
        }
        return -1;
    }

    private Method[] ownMethods() {
        Method[] declared = beanClass.getDeclaredMethods();
        List result = new ArrayList();
        for (int i = 0; i < declared.length; i++) {
            if (Modifier.isPublic(declared[i].getModifiers())) result.add(declared[i]);
        }
        return (Method[]) result.toArray(new Method[result.size()]);
    }

    private PropertyDescriptor[] properties() throws IntrospectionException {
        PropertyDescriptor[] given = explicit == null ? null : explicit.getPropertyDescriptors();
        Map byName = new TreeMap();
        if (given == null && superInfo != null) addProperties(byName, superInfo.getPropertyDescriptors());
        for (int i = 0; i < additional.length; i++) addProperties(byName, additional[i].getPropertyDescriptors());
        addProperties(byName, given != null ? given : ownProperties());
        return (PropertyDescriptor[]) byName.values().toArray(new PropertyDescriptor[byName.size()]);
    }

    /** The methods that a name of a property gathers. */
    private static final class Accessors {
        Method getter;
        Method isGetter;
        Method indexedGetter;
        List setters = new ArrayList();
        List indexedSetters = new ArrayList();
    }

    private PropertyDescriptor[] ownProperties() {
        Map byName = new TreeMap();
        Method[] methods = ownMethods();
        for (int i = 0; i < methods.length; i++) {
            Method method = methods[i];
            if (Modifier.isStatic(method.getModifiers())) continue;
            String name = method.getName();
            Class[] parameters = method.getParameterTypes();
            Class result = method.getReturnType();
            boolean indexed = parameters.length >= 1 && parameters[0] == Integer.TYPE;
            if (name.startsWith("get") && name.length() > 3 && result != Void.TYPE) {
                if (parameters.length == 0) accessors(byName, name.substring(3)).getter = method;
                if (parameters.length == 1 && indexed) accessors(byName, name.substring(3)).indexedGetter = method;
            } else if (name.startsWith("is") && name.length() > 2 && result == Boolean.TYPE && parameters.length == 0) {
                accessors(byName, name.substring(2)).isGetter = method;
            } else if (name.startsWith("set") && name.length() > 3 && result == Void.TYPE) {
                if (parameters.length == 1) accessors(byName, name.substring(3)).setters.add(method);
                if (parameters.length == 2 && indexed) accessors(byName, name.substring(3)).indexedSetters.add(method);
            }
        }
        boolean bound = findMethodOrNull(beanClass, "addPropertyChangeListener", 1,
                            new Class[] {PropertyChangeListener.class}) != null;
        List result = new ArrayList();
        for (Iterator entries = byName.entrySet().iterator(); entries.hasNext();) {
            Map.Entry entry = (Map.Entry) entries.next();
            PropertyDescriptor property = property((String) entry.getKey(), (Accessors) entry.getValue());
            if (property == null) continue;
            property.setBound(bound);
            result.add(property);
        }
        return (PropertyDescriptor[]) result.toArray(new PropertyDescriptor[result.size()]);
    }

    private static Accessors accessors(Map byName, String base) {
        String name = decapitalize(base);
        Accessors found = (Accessors) byName.get(name);
        if (found == null) {
            found = new Accessors();
            byName.put(name, found);
        }
        return found;
    }

    /**
     * An "is" method reads a boolean rather than a "get" method; a setter of the reader's type writes, or the only
     * setter if there is no reader. Null if the methods do not make a property.
     */
    private static PropertyDescriptor property(String name, Accessors methods) {
        Method reader = methods.isGetter != null ? methods.isGetter : methods.getter;
        Method writer = setterFor(methods.setters, reader == null ? null : reader.getReturnType(), 0);
        Method indexedReader = methods.indexedGetter;
        Method indexedWriter = setterFor(methods.indexedSetters,
            indexedReader == null ? null : indexedReader.getReturnType(), 1);
        try {
            PropertyDescriptor property;
            if (indexedReader != null || indexedWriter != null) {
                Class element = indexedReader != null ? indexedReader.getReturnType()
                                                      : indexedWriter.getParameterTypes()[1];
                if (reader != null && reader.getReturnType().getComponentType() != element) reader = null;
                if (writer != null && writer.getParameterTypes()[0].getComponentType() != element) writer = null;
                property = new IndexedPropertyDescriptor(name, reader, writer, indexedReader, indexedWriter);
            } else if (reader != null || writer != null) {
                property = new PropertyDescriptor(name, reader, writer);
            } else {
                return null;
            }
            Method anyWriter = writer != null ? writer : indexedWriter;
            if (anyWriter != null) property.setConstrained(throwsVeto(anyWriter));
            return property;
        } catch (IntrospectionException unfit) {
            return null;
        }
    }

    private static Method setterFor(List setters, Class type, int valueAt) {
        if (type == null) return setters.size() == 1 ? (Method) setters.get(0) : null;
        for (int i = 0; i < setters.size(); i++) {
            Method setter = (Method) setters.get(i);
            if (setter.getParameterTypes()[valueAt] == type) return setter;
        }
        return null;
    }

    private static boolean throwsVeto(Method method) {
        Class[] thrown = method.getExceptionTypes();
        for (int i = 0; i < thrown.length; i++) {
            if (thrown[i] == PropertyVetoException.class) return true;
        }
        return false;
    }

    /** A subclass's property takes over the superclass's, keeping the methods that it does not replace. */
    private static void addProperties(Map byName, PropertyDescriptor[] properties) {
        for (int i = 0; properties != null && i < properties.length; i++) {
            PropertyDescriptor older = (PropertyDescriptor) byName.get(properties[i].getName());
            byName.put(properties[i].getName(), older == null ? properties[i] : merged(older, properties[i]));
        }
    }

    private static PropertyDescriptor merged(PropertyDescriptor older, PropertyDescriptor newer) {
        if (older instanceof IndexedPropertyDescriptor != newer instanceof IndexedPropertyDescriptor
            || older.getPropertyType() != newer.getPropertyType()) {
            return newer;
        }
        Method reader = newer.getReadMethod() != null ? newer.getReadMethod() : older.getReadMethod();
        Method writer = newer.getWriteMethod() != null ? newer.getWriteMethod() : older.getWriteMethod();
        try {
            PropertyDescriptor result;
            if (newer instanceof IndexedPropertyDescriptor) {
                IndexedPropertyDescriptor olderIndexed = (IndexedPropertyDescriptor) older;
                IndexedPropertyDescriptor newerIndexed = (IndexedPropertyDescriptor) newer;
                Method indexedReader = newerIndexed.getIndexedReadMethod();
                if (indexedReader == null) indexedReader = olderIndexed.getIndexedReadMethod();
                Method indexedWriter = newerIndexed.getIndexedWriteMethod();
                if (indexedWriter == null) indexedWriter = olderIndexed.getIndexedWriteMethod();
                result = new IndexedPropertyDescriptor(newer.getName(), reader, writer, indexedReader, indexedWriter);
            } else {
                result = new PropertyDescriptor(newer.getName(), reader, writer);
            }
            result.copyFrom(older);
            result.copyFrom(newer);
            result.setBound(older.isBound() || newer.isBound());
            result.setConstrained(older.isConstrained() || newer.isConstrained());
            result.setPropertyEditorClass(newer.getPropertyEditorClass() != null ? newer.getPropertyEditorClass()
                                                                                : older.getPropertyEditorClass());
            return result;
        } catch (IntrospectionException unfit) {
            return newer;
        }
    }

    private EventSetDescriptor[] events() throws IntrospectionException {
        EventSetDescriptor[] given = explicit == null ? null : explicit.getEventSetDescriptors();
        Map byName = new TreeMap();
        if (given == null && superInfo != null) addAll(byName, superInfo.getEventSetDescriptors());
        for (int i = 0; i < additional.length; i++) addAll(byName, additional[i].getEventSetDescriptors());
        addAll(byName, given != null ? given : ownEvents());
        return (EventSetDescriptor[]) byName.values().toArray(new EventSetDescriptor[byName.size()]);
    }

    private static void addAll(Map byName, FeatureDescriptor[] descriptors) {
        for (int i = 0; descriptors != null && i < descriptors.length; i++) {
            byName.put(descriptors[i].getName(), descriptors[i]);
        }
    }

    /**
     * A pair {@code addFooListener} and {@code removeFooListener} that take the same type, which extends
     * EventListener. The listener's methods are those that take one event.
     */
    private EventSetDescriptor[] ownEvents() throws IntrospectionException {
        Method[] methods = ownMethods();
        List result = new ArrayList();
        for (int i = 0; i < methods.length; i++) {
            Method adder = methods[i];
            Class[] parameters = adder.getParameterTypes();
            String listenerName = adder.getName().substring(Math.min(3, adder.getName().length()));
            if (Modifier.isStatic(adder.getModifiers()) || !adder.getName().startsWith("add")
                || !listenerName.endsWith("Listener") || listenerName.length() == "Listener".length()
                || parameters.length != 1 || adder.getReturnType() != Void.TYPE
                || !EventListener.class.isAssignableFrom(parameters[0])) {
                continue;
            }
            Method remover = null;
            for (int j = 0; j < methods.length && remover == null; j++) {
                if (methods[j].getName().equals("remove" + listenerName)
                    && java.util.Arrays.equals(methods[j].getParameterTypes(), parameters)
                    && methods[j].getReturnType() == Void.TYPE) {
                    remover = methods[j];
                }
            }
            if (remover == null) continue;
            String name = decapitalize(listenerName.substring(0, listenerName.length() - "Listener".length()));
            result.add(new EventSetDescriptor(name, parameters[0], handlers(parameters[0]), adder, remover));
        }
        return (EventSetDescriptor[]) result.toArray(new EventSetDescriptor[result.size()]);
    }

    private static Method[] handlers(Class listenerType) {
        Method[] methods = sorted(listenerType.getMethods());
        List result = new ArrayList();
        for (int i = 0; i < methods.length; i++) {
            Class[] parameters = methods[i].getParameterTypes();
            if (parameters.length == 1 && EventObject.class.isAssignableFrom(parameters[0])) result.add(methods[i]);
        }
        return (Method[]) result.toArray(new Method[result.size()]);
    }

    private static Method[] sorted(Method[] methods) {
        Map byKey = new TreeMap();
        for (int i = 0; i < methods.length; i++) byKey.put(methods[i].getName() + methods[i].toString(), methods[i]);
        return (Method[]) byKey.values().toArray(new Method[byKey.size()]);
    }

    /** Keyed by name and parameters, so that an override replaces what it overrides. */
    private MethodDescriptor[] methods() {
        MethodDescriptor[] given = explicit == null ? null : explicit.getMethodDescriptors();
        Map byKey = new TreeMap();
        if (given == null && superInfo != null) addMethods(byKey, superInfo.getMethodDescriptors());
        for (int i = 0; i < additional.length; i++) addMethods(byKey, additional[i].getMethodDescriptors());
        if (given != null) {
            addMethods(byKey, given);
        } else {
            Method[] own = ownMethods();
            for (int i = 0; i < own.length; i++) byKey.put(key(own[i]), new MethodDescriptor(own[i]));
        }
        return (MethodDescriptor[]) byKey.values().toArray(new MethodDescriptor[byKey.size()]);
    }

    private static void addMethods(Map byKey, MethodDescriptor[] methods) {
        for (int i = 0; methods != null && i < methods.length; i++) byKey.put(key(methods[i].getMethod()), methods[i]);
    }

    private static String key(Method method) {
        StringBuffer key = new StringBuffer(method.getName()).append('(');
        Class[] parameters = method.getParameterTypes();
        for (int i = 0; i < parameters.length; i++) key.append(i == 0 ? "" : ",").append(parameters[i].getName());
        return key.append(')').toString();
    }

    /** What the introspector found, with the icons of the bean's own BeanInfo. */
    private static final class GenericBeanInfo extends SimpleBeanInfo {
        private final BeanDescriptor bean;
        private final PropertyDescriptor[] properties;
        private final int defaultProperty;
        private final EventSetDescriptor[] events;
        private final int defaultEvent;
        private final MethodDescriptor[] methods;
        private final BeanInfo explicit;

        GenericBeanInfo(BeanDescriptor bean, PropertyDescriptor[] properties, int defaultProperty,
            EventSetDescriptor[] events, int defaultEvent, MethodDescriptor[] methods, BeanInfo explicit) {
            this.bean = bean;
            this.properties = properties;
            this.defaultProperty = defaultProperty;
            this.events = events;
            this.defaultEvent = defaultEvent;
            this.methods = methods;
            this.explicit = explicit;
        }

        public BeanDescriptor getBeanDescriptor() { return bean; }

        public PropertyDescriptor[] getPropertyDescriptors() { return (PropertyDescriptor[]) properties.clone(); }

        public int getDefaultPropertyIndex() { return defaultProperty; }

        public EventSetDescriptor[] getEventSetDescriptors() { return (EventSetDescriptor[]) events.clone(); }

        public int getDefaultEventIndex() { return defaultEvent; }

        public MethodDescriptor[] getMethodDescriptors() { return (MethodDescriptor[]) methods.clone(); }

        public Image getIcon(int iconKind) { return explicit == null ? null : explicit.getIcon(iconKind); }
    }
}
