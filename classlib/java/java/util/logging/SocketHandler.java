package java.util.logging;

import java.io.IOException;

/** Would write records to a socket; since no socket can be made here, making one fails as a socket does. */
public class SocketHandler extends StreamHandler {
    public SocketHandler() throws IOException {
        this(LogManager.getLogManager().getProperty("java.util.logging.SocketHandler.host"),
             portOf(LogManager.getLogManager().getProperty("java.util.logging.SocketHandler.port")));
    }

    public SocketHandler(String host, int port) throws IOException {
        if (host == null || port == 0) throw new IllegalArgumentException("Bad host: " + host + ", or port: " + port);
        throw new java.net.SocketException("sockets are not supported");
    }

    private static int portOf(String text) {
        try {
            return text == null ? 0 : Integer.parseInt(text.trim());
        } catch (NumberFormatException e) {
            return 0;
        }
    }
}
