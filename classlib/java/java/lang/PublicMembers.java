package java.lang;

import java.lang.reflect.Field;
import java.lang.reflect.Method;
import java.lang.reflect.Modifier;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.LinkedHashMap;
import java.util.LinkedHashSet;
import java.util.List;
import java.util.Map;
import java.util.Set;

/**
 * Gathers the public members of a class together with those that it inherits. Depending on its reflection mode the
 * machine may already include the inherited ones in a class's list, so duplicates are dropped.
 */
final class PublicMembers {
    private PublicMembers() {}

    static Field[] fieldsOf(Class type) {
        Set fields = new LinkedHashSet();
        Class[] types = lineageOf(type);
        for (int i = 0; i < types.length; i++) fields.addAll(Arrays.asList(types[i].listFields(true)));
        return (Field[]) fields.toArray(new Field[fields.size()]);
    }

    static Method[] methodsOf(Class type) {
        Map bySignature = new LinkedHashMap();
        Class[] types = lineageOf(type);
        for (int i = 0; i < types.length; i++) {
            Method[] methods = types[i].listMethods(true);
            for (int j = 0; j < methods.length; j++) {
                List signature = signatureOf(methods[j]);
                if (!bySignature.containsKey(signature)) bySignature.put(signature, methods[j]);
            }
        }
        return (Method[]) bySignature.values().toArray(new Method[bySignature.size()]);
    }

    static Class[] classesOf(Class type) {
        List found = new ArrayList();
        for (; type != null; type = type.getSuperclass()) {
            Class[] members = type.getDeclaredClasses();
            for (int i = 0; i < members.length; i++) {
                if (Modifier.isPublic(members[i].getModifiers())) found.add(members[i]);
            }
        }
        return (Class[]) found.toArray(new Class[found.size()]);
    }

    private static List signatureOf(Method method) {
        Object[] parts = {method.getName(), method.getReturnType(), Arrays.asList(method.getParameterTypes())};
        return Arrays.asList(parts);
    }

    /** The type, its superclasses and then all their interfaces, so that an overriding method is met first. */
    private static Class[] lineageOf(Class type) {
        List types = new ArrayList();
        for (; type != null; type = type.getSuperclass()) types.add(type);
        for (int i = 0; i < types.size(); i++) {
            Class[] interfaces = ((Class) types.get(i)).getInterfaces();
            for (int j = 0; j < interfaces.length; j++) {
                if (!types.contains(interfaces[j])) types.add(interfaces[j]);
            }
        }
        return (Class[]) types.toArray(new Class[types.size()]);
    }
}
