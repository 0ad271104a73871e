// options: -Xverify:all
public class LocalClasses {
    String field = "field";

    static void show(Object text) { System.out.println(text); }

    static class Box {
        final Object content;
        Box(Object content) { this.content = content; }
        public String toString() { return "[" + content + "]"; }
    }

    // A class must also carry what the classes that it extends or creates capture.
    static void capturesIndirectly(final long wide, final String text) {
        class Base {
            public String toString() { return text; }
        }
        class Derived extends Base {
            private Derived(int unused) {}
            Derived() { this((int) wide); }
            public String toString() { return super.toString() + wide; }
        }
        class Factory {
            Object make() { return new Derived(0) { public String toString() { return super.toString() + "!"; } }; }
        }
        show(new Factory().make() + " " + new Derived()); // expect: t5! t5
    }

    static void createsItself(final int limit) {
        class Chain {
            String from(final int n) {
                return new Object() {
                    public String toString() { return n + new Chain().rest(n); }
                }.toString();
            }
            String rest(int n) { return n == limit ? "." : from(n + 1); }
        }
        show(new Chain().from(1)); // expect: 123.
    }

    // A member of a local class sees the variables of the call that made its enclosing instance.
    static Object memberOfLocal(final String text, Object earlier) {
        class Local {
            class Member extends Box {
                Member() { super(text); }
            }
        }
        if (earlier != null) show(((Local) earlier).new Member() + " " + new Local().new Member());
        return new Local();
    }

    class InConstructorCall extends Box {
        InConstructorCall(final String parameter) {
            super(new Object() { public String toString() { return parameter + " " + field; } });
        }
    }

    Object fromInitializer;
    {
        final int[] counter = {0};
        fromInitializer = new Box(null) {
            { counter[0] += 2; }
            public String toString() { return field + counter[0]; }
        };
    }

    LocalClasses() {}
    LocalClasses(long shiftsTheLocals) {}

    static void inheritedNameHidesLocal(final Object content) {
        show(new Box("inherited") { Object get() { return content; } }.get()); // expect: inherited
    }

    static void initializerThrows() {
        try {
            new Object() { { if (true) throw new java.io.IOException("from an initialiser"); } };
        } catch (java.io.IOException e) {
            show(e.getMessage()); // expect: from an initialiser
        }
    }

    static void eachRoundHasItsOwnVariable() {
        Object[] made = new Object[2];
        for (int i = 0; i < made.length; i++) {
            final int round;
            round = i;
            class Same { public String toString() { return "" + round; } }
            made[i] = new Same();
        }
        class Same { public String toString() { return "other"; } }
        show(made[0] + " " + made[1] + " " + new Same()); // expect: 0 1 other
    }

    public static void main(String[] args) {
        capturesIndirectly(5, "t");
        createsItself(3);
        inheritedNameHidesLocal("local");
        initializerThrows();
        eachRoundHasItsOwnVariable();
        memberOfLocal("new", memberOfLocal("old", null)); // expect: [old] [new]
        show(new LocalClasses().new InConstructorCall("parameter")); // expect: [parameter field]
        show(new LocalClasses().fromInitializer + " " + new LocalClasses(0).fromInitializer); // expect: field2 field2
    }
}
