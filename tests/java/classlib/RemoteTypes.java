import java.rmi.*;
import javax.security.auth.callback.*;
import javax.security.auth.login.*;

/** The remote-call and login types that code of the period names: their messages, and a registry that cannot be reached. */
public class RemoteTypes {
    interface Clock extends Remote {
        long now() throws RemoteException;
    }

    public static void main(String[] args) throws Exception {
        RemoteException failure = new RemoteException("call failed", new java.io.EOFException("cut"));
        System.out.println(failure.getMessage().replace('\n', '|').replace('\t', '>')); // expect: call failed; nested exception is: |>java.io.EOFException: cut
        System.out.println(failure.getCause().getMessage() + " " + (new UnmarshalException("bad") instanceof java.io.IOException)); // expect: cut true
        MarshalledObject held = new MarshalledObject(new java.util.ArrayList(java.util.Arrays.asList(new String[] {"kept"})));
        System.out.println(held.get() + " " + held.equals(new MarshalledObject(held.get())) + " " + new MarshalledObject(null).get()); // expect: [kept] true null
        try {
            Clock clock = (Clock) Naming.lookup("//timehost:1099/clock");
        } catch (ConnectException e) {
            System.out.println(e.getMessage().substring(0, e.getMessage().indexOf(';'))); // expect: Connection refused to host: timehost
        }
        try {
            Naming.lookup("http://timehost/clock");
        } catch (java.net.MalformedURLException e) {
            System.out.println(e.getMessage()); // expect: invalid URL scheme: http://timehost/clock
        }

        NameCallback name = new NameCallback("user: ", "guest");
        PasswordCallback password = new PasswordCallback("password: ", false);
        char[] typed = {'s', 'e', 'c'};
        password.setPassword(typed);
        typed[0] = 'x';
        System.out.println(name.getDefaultName() + " " + new String(password.getPassword())); // expect: guest sec
        password.clearPassword();
        System.out.println("[" + new String(password.getPassword()) + "]"); // expect: [   ]
        LoginException login = new FailedLoginException("wrong password");
        System.out.println(login.getMessage() + " " + (login instanceof java.security.GeneralSecurityException)); // expect: wrong password true
        try {
            new NameCallback("");
        } catch (IllegalArgumentException e) {
            System.out.println("refused an empty prompt"); // expect: refused an empty prompt
        }
    }
}
