package java.net;

import java.io.IOException;

/** A socket that accepts connections. This system opens no sockets, so every way of making one fails. */
public class ServerSocket {
    public ServerSocket() throws IOException { throw Socket.unsupported(); }

    public ServerSocket(int port) throws IOException { throw Socket.unsupported(); }

    public ServerSocket(int port, int backlog) throws IOException { throw Socket.unsupported(); }

    public ServerSocket(int port, int backlog, InetAddress bindAddress) throws IOException {
        throw Socket.unsupported();
    }
}
