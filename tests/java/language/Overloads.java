// options: -Xverify:all
public class Overloads {
    static String of(byte value) { return "byte"; }
    static String of(short value) { return "short"; }
    static String of(char value) { return "char"; }
    static String of(int value) { return "int"; }
    static String of(float value) { return "float"; }
    static String of(double value) { return "double"; }
    static String of(Object value) { return "Object"; }
    static String of(Object[] value) { return "Object[]"; }
    static String of(String[] value) { return "String[]"; }

    interface Shape {
        int SIDES = 3;
        String name() throws java.io.IOException;
    }

    interface Named {
        String name() throws InterruptedException;
    }

    static abstract class Half implements Shape, Named {
        // Only what both declarations allow can be thrown, and that is nothing.
        String describe() { return name() + SIDES; }
    }

    static class Base extends Half {
        String field = "base";
        public String name() { return "Base"; }
        String take(int value) { return "Base.int"; }
        private String secret() { return "Base.secret"; }
        static String kind() { return "Base.kind"; }
    }

    static class Derived extends Base {
        String field = "derived";
        public String name() { return super.name() + ">Derived " + super.field; }
        String take(long value) { return "Derived.long"; }
        String secret() { return "Derived.secret"; }
        static String kind() { return "Derived.kind"; }
        public String toString() { return "a Derived"; }
    }

    static void show(Object text) { System.out.println(text); }

    public static void main(String[] args) {
        byte b = 1;
        short s = 1;
        char c = 'c';
        int i = 0;
        boolean yes = true;
        show(of(b) + of(+b) + of(c) + of(c + c) + of(1L) + of(b << 1L) + of(1f * 1L)); // expect: byteintcharintfloatintfloat
        show(of(null) + of(new int[0]) + of(new int[0][]) + of(args)); // expect: String[]ObjectObject[]String[]
        show(of(yes ? b : s) + of(yes ? c : 0) + of(yes ? c : i) + of(yes ? b : 128) + of(yes ? b : c) + of(yes ? 1 : 2.0));
        // expect: shortcharintintintdouble
        show(of(yes ? null : args) + of(yes ? args : new Object[0])); // expect: String[]Object[]

        Derived derived = new Derived();
        Base base = derived;
        Shape shape = derived;
        show(derived.take(1) + " " + derived.take(1L)); // expect: Base.int Derived.long
        show(base.field + " " + derived.field + " " + base.kind() + " " + base.secret()); // expect: base derived Base.kind Base.secret
        show(base.describe()); // expect: Base>Derived base3
        show(shape.toString() + " " + shape.equals(base) + " " + (shape instanceof Runnable)); // expect: a Derived true false

        int[][] nested = {{1}};
        int[][] copy = (int[][]) nested.clone();
        Cloneable cloneable = copy;
        show((copy != nested) + " " + (copy[0] == nested[0]) + " " + ((int[][]) cloneable).length); // expect: true true 1
    }
}
