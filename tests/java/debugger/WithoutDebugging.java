// Without -Xdebug the debugging interface is handed out, but its operations refuse, and the program runs as it would
// without the agent.
// options: -XrunJvmdiAgent:plain
// stress: without -Xdebug
// expect: SetEventHook without -Xdebug: 111
// expect: GetVersionNumber without -Xdebug: 0
// expect: SetBreakpoint without -Xdebug: 111
public class WithoutDebugging {
    public static void main(String[] args) {
        int sum = 0;
        for (int i = 0; i < 3; i++) sum += i;
        System.out.println("sum " + sum); // expect: sum 3
    }
}
