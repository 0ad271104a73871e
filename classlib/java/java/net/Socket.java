package java.net;

import java.io.IOException;

/** A connection to a peer. This system opens no sockets, so every way of making one fails. */
public class Socket {
    static SocketException unsupported() { return new SocketException("sockets are not supported"); }

    public Socket() throws SocketException { throw unsupported(); }

    public Socket(String host, int port) throws UnknownHostException, IOException { throw unsupported(); }

    public Socket(InetAddress address, int port) throws IOException { throw unsupported(); }

    public Socket(String host, int port, InetAddress localAddress, int localPort) throws IOException {
        throw unsupported();
    }

    public Socket(InetAddress address, int port, InetAddress localAddress, int localPort) throws IOException {
        throw unsupported();
    }
}
