// options: -Xverify:all
public class MemberClasses extends Ancestor {
    private static String log = "";
    private long count = 1;
    private byte small = 127;
    private final String name;

    private MemberClasses(String name) { this.name = name; }

    private double scaled(double factor, long offset) { return count * factor + offset; }
    String who() { return name; }

    static void show(Object text) { System.out.println(text); }

    class Inner {
        private Inner() {}
        private Inner(Inner other) { log += "wrong"; }
        String owner() { return name; }

        class Deepest {
            String name = "deepest";

            String touchPrivates() {
                log += "logged";
                return count++ + " " + (count <<= 2) + " " + ++small + " " + scaled(1.5, 2) + " " + log;
            }

            String names() {
                return name + " " + MemberClasses.this.name + " " + who() + " " + MemberClasses.super.who();
            }
        }
    }

    class Sibling extends Inner {
        Sibling() { this(name); }
        Sibling(String unused) {}
    }

    // Has two enclosing instances: its own, and that of its superclass.
    class Adopted extends Inner {
        Adopted(MemberClasses other) { other.super(); }
        String both() { return name + " " + owner(); }
    }

    // Is both a subclass and an inner class: private members come from the enclosing instance, others are inherited.
    class Heir extends MemberClasses {
        Heir() { super("heir"); }
        String both() { return name + " " + who() + " " + super.name + " " + new Inner().owner(); }
    }

    abstract class Eager {
        Eager() { show(early()); }
        abstract String early();
    }

    interface Holder {
        class Implicit { private static int hidden = 4; }
    }

    public static void main(String[] args) {
        MemberClasses first = new MemberClasses("first"), second = new MemberClasses("second"), missing = null;
        Inner.Deepest deepest = first.new Inner().new Deepest();
        show(deepest.touchPrivates()); // expect: 1 8 -128 14.0 logged
        show(deepest.names()); // expect: deepest first first ancestor
        show(second.new Sibling().owner()); // expect: second
        show(first.new Adopted(second).both()); // expect: first second
        show(first.new Heir().both()); // expect: first heir heir heir
        show(second.new Inner() { String owner() { return "anonymous in " + super.owner(); } }.owner());
        // expect: anonymous in second
        first.createEagerly(); // expect: first is already known
        show("" + Holder.Implicit.hidden++); // expect: 4
        try {
            missing.new Inner();
        } catch (NullPointerException e) {
            show("no enclosing instance"); // expect: no enclosing instance
        }

        Class inner = Inner.class;
        show(deepest.getClass().getName() + " " + (deepest.getClass().getDeclaringClass() == inner));
        // expect: MemberClasses$Inner$Deepest true
        show(inner.getDeclaredClasses().length + " " + java.lang.reflect.Modifier.toString(Holder.Implicit.class.getModifiers()));
        // expect: 1 public static
    }

    void createEagerly() {
        new Eager() { String early() { return name + " is already known"; } };
    }
}

class Ancestor {
    String who() { return "ancestor"; }
}
