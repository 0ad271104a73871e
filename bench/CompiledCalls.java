// Makes as many calls as the second argument says: to an "empty" method, which the compiler probe library gives a
// compiled body when the machine is started with it, to a method that "count"s, whose body every call must run, or to
// "nothing".
public class CompiledCalls {
    static int counted;

    static void empty() {}

    static void count() {
        counted++;
    }

    public static void main(String[] args) {
        int calls = Integer.parseInt(args[1]);
        if (args[0].equals("empty")) {
            for (int i = 0; i < calls; i++) empty();
        } else if (args[0].equals("count")) {
            for (int i = 0; i < calls; i++) count();
        } else {
            for (int i = 0; i < calls; i++) {}
        }
    }
}
