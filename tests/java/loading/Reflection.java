import java.lang.reflect.*;

/** Listing, finding and using members by reflection. */
public class Reflection {
    interface Scale { long K = 7; long times(long factor) throws java.io.IOException; }

    public static class Base {
        public int inherited;
        public static String origin() { return "base"; }
        private String whose() { return "Base"; }
    }

    public static class Sample extends Base implements Scale, Cloneable {
        public int a;
        private String b = "secret";
        protected static long[] c;

        public Sample() {}
        Sample(int a) { this.a = a; }
        public long times(long factor) {
            if (factor < 0) throw new ArithmeticException("negative");
            return a * factor;
        }
        private String whose() { return "Sample"; }
        public void pick(int[] values, String name) {}
        public void pick(long[] values, String name) {}
    }

    public static class Counted {
        static int count;
        public Counted() { count++; }
    }

    /** After the first time its constructor is skipped, which must not show. */
    public static class Empty { Object field = null; }
    public static class Preset extends Empty { int field = 1; }
    public static class CountedBelow extends Counted {}
    public static abstract class Unfinished {}
    private static final class Inside {}

    static void list(Member[] members) {
        StringBuffer line = new StringBuffer();
        for (int i = 0; i < members.length; i++) {
            boolean constructor = members[i] instanceof Constructor;
            line.append(constructor ? "new/" + ((Constructor) members[i]).getParameterTypes().length : members[i].getName());
            line.append(' ');
        }
        System.out.println(line.toString().trim());
    }

    static abstract class Attempt {
        abstract Object run() throws Exception;

        Attempt() {
            try {
                System.out.println(run());
            } catch (InvocationTargetException e) {
                System.out.println("threw " + e.getTargetException());
            } catch (Exception e) {
                System.out.println(e);
            }
        }
    }

    static final Class SAMPLE = Sample.class;
    static final Sample SIX = new Sample(6);

    static Object times(Object receiver, Object factor) throws Exception {
        return Scale.class.getMethod("times", new Class[] {long.class}).invoke(receiver, new Object[] {factor});
    }

    static void listing() throws Exception {
        list(SAMPLE.getDeclaredFields()); // expect: a b c
        list(SAMPLE.getDeclaredMethods()); // expect: times whose pick pick
        list(SAMPLE.getDeclaredConstructors()); // expect: new/0 new/1
        list(SAMPLE.getConstructors()); // expect: new/0
        System.out.println(int.class.getDeclaredMethods().length + int[].class.getDeclaredFields().length
                           + Scale.class.getDeclaredConstructors().length); // expect: 0

        System.out.println(SAMPLE.getDeclaredField("c")); // expect: protected static long[] Reflection$Sample.c
        System.out.println(SAMPLE.getField("inherited").getDeclaringClass() == Base.class); // expect: true
        System.out.println(SAMPLE.getField("K").get(null)); // expect: 7
        System.out.println(SAMPLE.getMethod("origin", null).invoke(null, null)); // expect: base
        System.out.println(SAMPLE.getMethod("pick", new Class[] {long[].class, String.class}));
        // expect: public void Reflection$Sample.pick(long[],java.lang.String)
        System.out.println(Scale.class.getMethods()[0]);
        // expect: public abstract long Reflection$Scale.times(long) throws java.io.IOException
        new Attempt() { Object run() throws Exception { return SAMPLE.getField("b"); } };
        // expect: java.lang.NoSuchFieldException: b
        new Attempt() { Object run() throws Exception { return SAMPLE.getMethod("pick", new Class[] {int[].class, Object.class}); } };
        // expect: java.lang.NoSuchMethodException: pick
        new Attempt() { Object run() throws Exception { return SAMPLE.getConstructor(new Class[] {int.class}); } };
        // expect: java.lang.NoSuchMethodException: <init>
    }

    static void classes() {
        System.out.println(Modifier.toString(Inside.class.getModifiers())); // expect: private static final
        System.out.println(Inside.class.getDeclaringClass() + " " + Reflection.class.getDeclaringClass());
        // expect: class Reflection null
        System.out.println(Reflection.class.getDeclaredClasses().length); // expect: 10
        System.out.println(java.util.Arrays.asList(SAMPLE.getInterfaces()));
        // expect: [interface Reflection$Scale, interface java.lang.Cloneable]
        System.out.println(java.util.Arrays.asList(int[].class.getInterfaces()));
        // expect: [interface java.lang.Cloneable, interface java.io.Serializable]
    }

    static void using() throws Exception {
        new Attempt() { Object run() throws Exception { return times(SIX, new Integer(7)); } }; // expect: 42
        new Attempt() { Object run() throws Exception { return times(SIX, new Long(-1)); } };
        // expect: threw java.lang.ArithmeticException: negative
        new Attempt() { Object run() throws Exception { return times(null, new Long(1)); } };
        // expect: java.lang.NullPointerException
        new Attempt() { Object run() throws Exception { return times(new int[0], new Long(1)); } };
        // expect: java.lang.IllegalArgumentException: object is not an instance of declaring class
        new Attempt() { Object run() throws Exception { return SAMPLE.getField("a").get("unrelated"); } };
        // expect: java.lang.IllegalArgumentException: object is not an instance of declaring class
        new Attempt() { Object run() throws Exception { Array.set(new int[1], 0, "text"); return null; } };
        // expect: java.lang.IllegalArgumentException: unwrapping conversion failed

        final Field secret = SAMPLE.getDeclaredField("b");
        new Attempt() { Object run() throws Exception { return secret.get(SIX); } };
        // expect: java.lang.IllegalAccessException: Reflection$Sample
        new Attempt() { Object run() throws Exception { return String.class.getDeclaredField("count").get(""); } };
        // expect: java.lang.IllegalAccessException: java/lang/String
        secret.setAccessible(true);
        System.out.println(secret.get(SIX)); // expect: secret

        Method whose = Base.class.getDeclaredMethod("whose", null);
        whose.setAccessible(true);
        System.out.println(whose.invoke(SIX, null)); // expect: Base

        // Another package's protected member may be used only on the caller's own kind.
        Method finalize = Object.class.getDeclaredMethod("finalize", null);
        System.out.println(finalize.invoke(new Reflection(), null)); // expect: null
        try {
            finalize.invoke("foreign", null);
        } catch (IllegalAccessException e) {
            System.out.println(e.getMessage()); // expect: java/lang/Object
        }
    }

    static void instantiating() throws Exception {
        int presets = 0;
        for (int i = 0; i < 3; i++) {
            Counted.class.newInstance();
            CountedBelow.class.newInstance();
            if (((Empty) Empty.class.newInstance()).field != null) presets--;
            presets += ((Preset) Preset.class.newInstance()).field;
        }
        System.out.println(Counted.count + " " + presets); // expect: 6 3
        new Attempt() { Object run() throws Exception { return Unfinished.class.newInstance(); } };
        // expect: java.lang.InstantiationException: Reflection$Unfinished
        new Attempt() { Object run() throws Exception { return Integer.class.newInstance(); } };
        // expect: java.lang.InstantiationException: java/lang/Integer
        new Attempt() { Object run() throws Exception { return Inside.class.newInstance(); } };
        // expect: java.lang.IllegalAccessException: Reflection$Inside
    }

    public static void main(String[] args) throws Exception {
        listing();
        classes();
        using();
        instantiating();
    }
}
