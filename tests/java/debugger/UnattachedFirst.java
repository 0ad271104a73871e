// A thread that never attached is the first to call the debugging interface: it is told that it is not attached,
// where the set-up took its lock, a host monitor, in the name of a host thread that the caller does not have.
// options: -Xdebug -XrunJvmdiAgent:unattached
// stress: no
// expect: SetEventHook before set-up, unattached: 115
// expect: SetEventNotificationMode before set-up, unattached: 115
public class UnattachedFirst {
    public static void main(String[] args) {
        System.out.println("runs"); // expect: runs
    }
}
