package java.rmi;

import java.net.MalformedURLException;

/**
 * The names of remote objects in a registry, given as //host:port/name. No registry can be reached, since no socket can
 * be made: each operation checks its name and then fails as connecting does.
 */
public final class Naming {
    private Naming() {}

    public static Remote lookup(String name) throws NotBoundException, MalformedURLException, RemoteException {
        throw unreachable(name);
    }

    public static void bind(String name, Remote obj) throws AlreadyBoundException, MalformedURLException, RemoteException {
        throw unreachable(name);
    }

    public static void unbind(String name) throws RemoteException, NotBoundException, MalformedURLException {
        throw unreachable(name);
    }

    public static void rebind(String name, Remote obj) throws RemoteException, MalformedURLException {
        throw unreachable(name);
    }

    public static String[] list(String name) throws RemoteException, MalformedURLException { throw unreachable(name); }

    private static ConnectException unreachable(String name) throws MalformedURLException {
        if (name == null) throw new NullPointerException();
        String rest = name.startsWith("rmi:") ? name.substring(4) : name;
        if (name.indexOf(':') >= 0 && !name.startsWith("rmi:") && !rest.startsWith("//")) {
            throw new MalformedURLException("invalid URL scheme: " + name);
        }
        return new ConnectException("Connection refused to host: " + hostOf(rest), new java.net.SocketException("sockets are not supported"));
    }

    private static String hostOf(String rest) {
        if (!rest.startsWith("//")) return "localhost";
        int end = rest.indexOf('/', 2);
        String authority = end < 0 ? rest.substring(2) : rest.substring(2, end);
        int colon = authority.indexOf(':');
        String host = colon < 0 ? authority : authority.substring(0, colon);
        return host.length() == 0 ? "localhost" : host;
    }
}
