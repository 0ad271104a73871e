// options: -Xverify:all
import java.lang.reflect.Modifier;

public class Initialization {
    static String trace = "";

    static int note(String step) {
        trace += step;
        return trace.length();
    }

    static class Parent {
        static { note("A"); }
        int field = note("c");
        Parent(int unused) { note("d"); }
    }

    static class Child extends Parent {
        static final int BLANK;
        static { BLANK = note("B"); }
        final int blank;
        { later = note("e"); }
        int later = note("f"), untouched;

        Child() {
            this(note("a"));
            note("h");
        }

        Child(int unused) {
            super(note("b"));
            this.blank = note("g");
        }
    }

    static class Untouched {
        static { note("wrong"); }
    }

    interface Literals {
        Class[] ALL = {Untouched.class, Untouched[][].class, int.class, long[].class, void.class, Literals.class};
    }

    static strictfp class Strict {
        void method() {}
    }

    public static void main(String[] args) throws Exception {
        Child child = new Child();
        System.out.println(trace + " " + Child.BLANK + child.later + child.blank); // expect: ABabcdefgh 289

        trace = "";
        for (int i = 0; i < Literals.ALL.length; i++) note(" " + Literals.ALL[i].getName());
        System.out.println((Untouched.class == Literals.ALL[0]) + trace);
        // expect: true Initialization$Untouched [[LInitialization$Untouched; int [J void Initialization$Literals

        System.out.println(Modifier.isStrict(Strict.class.getDeclaredMethod("method", new Class[0]).getModifiers()));
        // expect: true
    }
}
