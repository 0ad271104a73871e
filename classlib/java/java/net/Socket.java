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

    // No instance exists, so nothing below is ever reached; the methods are here for the code that names them.

    public java.io.InputStream getInputStream() throws IOException { throw unsupported(); }

    public java.io.OutputStream getOutputStream() throws IOException { throw unsupported(); }

    public InetAddress getInetAddress() { return null; }

    public int getPort() { return 0; }

    public int getLocalPort() { return -1; }

    public boolean isConnected() { return false; }

    public boolean isClosed() { return true; }

    public void setSoTimeout(int timeout) throws SocketException { throw unsupported(); }

    public int getSoTimeout() throws SocketException { throw unsupported(); }

    public void setTcpNoDelay(boolean on) throws SocketException { throw unsupported(); }

    public void shutdownInput() throws IOException { throw unsupported(); }

    public void shutdownOutput() throws IOException { throw unsupported(); }

    public void close() throws IOException {}
}
