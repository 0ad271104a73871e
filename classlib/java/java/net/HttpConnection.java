package java.net;

/** What an http or https URL opens. It cannot connect, as no socket can be made. */
final class HttpConnection extends HttpURLConnection {
    HttpConnection(URL url) { super(url); }

    public void connect() throws java.io.IOException {
        if (!connected) throw Socket.unsupported();
    }

    public java.io.InputStream getInputStream() throws java.io.IOException {
        connect();
        return null;
    }

    public java.io.OutputStream getOutputStream() throws java.io.IOException {
        if (!doOutput) throw new ProtocolException("cannot write to a URLConnection if doOutput=false - call setDoOutput(true)");
        connect();
        return null;
    }

    public void disconnect() {}

    public boolean usingProxy() { return false; }
}
