import java.io.*;
import java.security.*;

public class PrivilegedActions {
    /** Runs the next action, with privilege if asked to. Each copy of this class has a domain of its own. */
    public static class Relay implements PrivilegedAction {
        private final PrivilegedAction next;
        private final boolean privileged;

        public Relay(PrivilegedAction next, boolean privileged) {
            this.next = next;
            this.privileged = privileged;
        }

        public Object run() { return privileged ? AccessController.doPrivileged(next) : next.run(); }
    }

    static class DomainLoader extends ClassLoader {
        Class defineRelay(ProtectionDomain domain) throws IOException {
            byte[] bytes = new byte[4096];
            int length = getSystemResourceAsStream("PrivilegedActions$Relay.class").read(bytes);
            return defineClass(null, bytes, 0, length, domain);
        }
    }

    static PrivilegedAction relay(ProtectionDomain domain, PrivilegedAction next, boolean privileged) throws Exception {
        Class copy = new DomainLoader().defineRelay(domain);
        return (PrivilegedAction) copy.getConstructors()[0].newInstance(new Object[] {next, new Boolean(privileged)});
    }

    static class Inspector extends SecurityManager implements PrivilegedAction {
        public Object run() {
            Class[] classes = getClassContext();
            return classes.length + " " + classes[1].getName() + " " + classDepth("PrivilegedActions") + " " +
                classDepth("Absent") + " " + classLoaderDepth() + " " + (currentLoadedClass() == classes[1]);
        }
    }

    static void exceptions() {
        final Exception[] thrown = {new IOException("checked"), new IllegalStateException("unchecked")};
        for (int i = 0; i < thrown.length; i++) {
            final Exception exception = thrown[i];
            try {
                AccessController.doPrivileged(new PrivilegedExceptionAction() {
                    public Object run() throws Exception { throw exception; }
                });
            } catch (PrivilegedActionException e) {
                System.out.println("wrapped " + (e.getException() == exception)); // expect: wrapped true
            } catch (RuntimeException e) {
                System.out.println("unchanged " + (e == exception)); // expect: unchanged true
            }
        }
    }

    static void domains(int callers, boolean privileged) throws Exception {
        ProtectionDomain[] expected = new ProtectionDomain[privileged ? 2 : callers + 2];
        expected[0] = PrivilegedActions.class.getProtectionDomain();
        expected[1] = new ProtectionDomain(null, null);
        PrivilegedAction action = new PrivilegedAction() {
            public Object run() { return AccessController.getContext(); }
        };
        action = relay(expected[1], action, privileged);
        for (int i = 0; i < callers; i++) {
            ProtectionDomain domain = new ProtectionDomain(null, null);
            if (!privileged) expected[2 + i] = domain;
            action = relay(domain, action, false);
        }
        System.out.println(action.run().equals(new AccessControlContext(expected)));
    }

    public static void main(String[] args) throws Exception {
        exceptions();
        domains(1, true); // expect: true
        domains(14, false); // expect: true

        // The frame of a reflective call is not counted, and only the relay's loader is not trusted.
        Object relay = relay(null, new Inspector(), false);
        System.out.println(PrivilegedAction.class.getMethod("run", null).invoke(relay, null));
        // expect: 3 PrivilegedActions$Relay 2 -1 1 true
    }
}
