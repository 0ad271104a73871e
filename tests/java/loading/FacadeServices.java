import java.lang.reflect.Member;

/** What class loading offers to tools and to the reusable mode. */
public class FacadeServices {
    public interface Limits { int MAX = 9; void check(); }

    public static class Base {
        public int x;
        int hidden;
        public static void make() {}
    }

    public static abstract class Derived extends Base implements Limits {
        public int y, z;
    }

    static class Lazy {
        static int value = 1;
        static { System.out.println("initialised"); }
    }

    static class NeverRun {
        static String use(Limits limits) {
            limits.check();
            return "value " + Lazy.value;
        }
    }

    static native void setOldReflection(boolean on);
    static native int publicFields(Class type);
    static native int definers(Class type);
    static native boolean knows(ClassLoader loader, Class type);
    static native boolean findsMethodsByAddress();
    static native int resolveAll(Class type);

    /** Without the methods of Object. */
    static String names(Member[] members) {
        java.util.List names = new java.util.ArrayList();
        for (int i = 0; i < members.length; i++) {
            if (members[i].getDeclaringClass() != Object.class) names.add(members[i].getName());
        }
        java.util.Collections.sort(names);
        return names + " " + members.length;
    }

    public static void main(String[] args) {
        System.loadLibrary("LoadingProbe");
        for (int mode = 0; mode < 2; mode++) {
            setOldReflection(mode == 0);
            System.out.print(publicFields(Derived.class) + " listed: ");
            System.out.println(names(Derived.class.getFields()) + ", " + names(Derived.class.getMethods()));
        }
        // expect: 4 listed: [MAX, x, y, z] 4, [check, make] 11
        // expect: 2 listed: [MAX, x, y, z] 4, [check, make] 11

        ClassLoader own = FacadeServices.class.getClassLoader();
        System.out.println(definers(String.class) + " " + definers(Base.class) + " " + definers(int.class)); // expect: 1 1 0
        System.out.println(knows(own, String.class) + " " + knows(null, Base.class)); // expect: true false
        System.out.println(findsMethodsByAddress()); // expect: true
        System.out.println(resolveAll(NeverRun.class));
        // expect: initialised
        // expect: 0
    }
}
