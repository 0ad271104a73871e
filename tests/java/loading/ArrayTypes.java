import java.io.Serializable;
import java.lang.reflect.Array;

/** instanceof, casts, array stores and reflection must all agree on what an array is. */
public class ArrayTypes {
    static final Class[] TARGETS = {
        int[].class, int[][].class, long[][].class, Object[].class, Object[][].class, String[][].class,
        Comparable[][].class, Cloneable[].class, Serializable[][].class, Object.class, Serializable.class, Number.class,
    };

    static boolean[] instanceOf(Object o) {
        return new boolean[] {
            o instanceof int[], o instanceof int[][], o instanceof long[][], o instanceof Object[],
            o instanceof Object[][], o instanceof String[][], o instanceof Comparable[][], o instanceof Cloneable[],
            o instanceof Serializable[][], o instanceof Object, o instanceof Serializable, o instanceof Number,
        };
    }

    static boolean casts(Object o, int target) {
        try {
            switch (target) {
                case 0: return (int[]) o != null;
                case 1: return (int[][]) o != null;
                case 2: return (long[][]) o != null;
                case 3: return (Object[]) o != null;
                case 4: return (Object[][]) o != null;
                case 5: return (String[][]) o != null;
                case 6: return (Comparable[][]) o != null;
                case 7: return (Cloneable[]) o != null;
                case 8: return (Serializable[][]) o != null;
                case 9: return o != null;
                case 10: return (Serializable) o != null;
                default: return (Number) o != null;
            }
        } catch (ClassCastException e) {
            return false;
        }
    }

    static boolean stores(Object o, Class elementClass) {
        try {
            ((Object[]) Array.newInstance(elementClass, 1))[0] = o;
            return true;
        } catch (ArrayStoreException e) {
            return false;
        }
    }

    /** Prints the targets that the object fits. */
    static void show(Object o) {
        StringBuffer line = new StringBuffer();
        boolean[] fits = instanceOf(o);
        for (int i = 0; i < TARGETS.length; i++) {
            Class target = TARGETS[i];
            if (casts(o, i) != fits[i] || stores(o, target) != fits[i] || target.isInstance(o) != fits[i]
                || target.isAssignableFrom(o.getClass()) != fits[i]) line.append(" disagreement:");
            if (fits[i]) line.append(' ').append(shortName(target));
        }
        System.out.println(shortName(o.getClass()) + ":" + line);
    }

    static String shortName(Class type) {
        if (type.isArray()) return shortName(type.getComponentType()) + "[]";
        return type.getName().substring(type.getName().lastIndexOf('.') + 1);
    }

    static String find(String name) {
        try {
            return shortName(Class.forName(name));
        } catch (ClassNotFoundException e) {
            return "missing " + e.getMessage();
        }
    }

    static String brackets(int count) {
        char[] text = new char[count];
        java.util.Arrays.fill(text, '[');
        return new String(text);
    }

    public static void main(String[] args) throws Exception {
        show(new int[1]); // expect: int[]: int[] Object Serializable
        show(new int[1][1]); // expect: int[][]: int[][] Object[] Cloneable[] Object Serializable
        show(new int[1][1][1]);
        // expect: int[][][]: Object[] Object[][] Cloneable[] Serializable[][] Object Serializable
        show(new Object[0]); // expect: Object[]: Object[] Object Serializable
        show(new String[0][]);
        // expect: String[][]: Object[] Object[][] String[][] Comparable[][] Cloneable[] Serializable[][] Object Serializable
        show(new String[0][][]);
        // expect: String[][][]: Object[] Object[][] Cloneable[] Serializable[][] Object Serializable
        show(new Runnable[0][]); // expect: Runnable[][]: Object[] Object[][] Cloneable[] Object Serializable

        System.out.println(Class.forName("[[I").getComponentType() == int[].class); // expect: true
        System.out.println(Array.newInstance(int.class, 1).getClass() == Class.forName("[I")); // expect: true
        System.out.println(new ArrayTypes[0][].getClass().getClassLoader() == ArrayTypes.class.getClassLoader()); // expect: true
        System.out.println(int[].class.getModifiers() + " " + Hidden[].class.getModifiers()); // expect: 1041 1040

        System.out.println(find("[[LArrayTypes;")); // expect: ArrayTypes[][]
        System.out.println(find("no.Such")); // expect: missing no.Such
        System.out.println(find("[Lno.Such;")); // expect: missing no.Such
        System.out.println(find("java/lang/String")); // expect: missing null
        System.out.println(find("int")); // expect: missing int
        System.out.println(find("[V") + find("[II") + find("[")); // expect: missing [Vmissing [IImissing [
        System.out.println(find("[Ljava.lang.String")); // expect: missing [Ljava/lang/String
        System.out.println(find("[L[I;")); // expect: missing [L[I;
        System.out.println(find(brackets(255) + "Z").length()); // expect: 517
        System.out.println(find(brackets(256) + "Z").startsWith("missing")); // expect: true
        System.out.println(find(brackets(60000) + "Z").startsWith("missing")); // expect: true
    }
}

class Hidden {}
