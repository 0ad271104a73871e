// Makes as many calls as the second argument says, to an empty method, which the compiler probe library gives a
// compiled body when the machine is started with it, or to "nothing".
public class CompiledCalls {
    static void empty() {}

    public static void main(String[] args) {
        int calls = Integer.parseInt(args[1]);
        if (args[0].equals("empty")) {
            for (int i = 0; i < calls; i++) empty();
        } else {
            for (int i = 0; i < calls; i++) {}
        }
    }
}
