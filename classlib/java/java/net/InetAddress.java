package java.net;

import java.io.Serializable;

/**
 * An IPv4 address, with the name it was found by. No name service is asked: only "localhost" and addresses written
 * as four numbers are known, and an address's name is never looked up from it.
 */
public class InetAddress implements Serializable {
    private static final byte[] LOOPBACK = {127, 0, 0, 1};

    private final String hostName;
    private final byte[] address;

    private InetAddress(String hostName, byte[] address) {
        this.hostName = hostName;
        this.address = address;
    }

    public static InetAddress getByName(String host) throws UnknownHostException {
        if (host == null || host.length() == 0 || host.equalsIgnoreCase("localhost")) {
            return new InetAddress("localhost", LOOPBACK);
        }
        byte[] address = parse(host);
        if (address == null) throw new UnknownHostException(host);
        return new InetAddress(null, address);
    }

    public static InetAddress[] getAllByName(String host) throws UnknownHostException {
        return new InetAddress[] {getByName(host)};
    }

    public static InetAddress getByAddress(byte[] address) throws UnknownHostException {
        return getByAddress(null, address);
    }

    public static InetAddress getByAddress(String host, byte[] address) throws UnknownHostException {
        if (address == null || address.length != 4) throw new UnknownHostException("addr is of illegal length");
        return new InetAddress(host, (byte[]) address.clone());
    }

    public static InetAddress getLocalHost() throws UnknownHostException { return getByName("localhost"); }

    /** Four decimal numbers below 256, joined by dots; null for anything else. */
    private static byte[] parse(String host) {
        byte[] address = new byte[4];
        int part = 0;
        int value = -1;
        for (int i = 0; i <= host.length(); i++) {
            char ch = i < host.length() ? host.charAt(i) : '.';
            if (ch >= '0' && ch <= '9') {
                value = (value < 0 ? 0 : value * 10) + ch - '0';
                if (value > 255) return null;
            } else if (ch == '.' && value >= 0 && part < 4) {
                address[part++] = (byte) value;
                value = -1;
            } else {
                return null;
            }
        }
        return part == 4 ? address : null;
    }

    public String getHostName() { return hostName != null ? hostName : getHostAddress(); }

    public String getCanonicalHostName() { return getHostName(); }

    public byte[] getAddress() { return (byte[]) address.clone(); }

    public String getHostAddress() {
        return (address[0] & 0xFF) + "." + (address[1] & 0xFF) + "." + (address[2] & 0xFF) + "." + (address[3] & 0xFF);
    }

    public boolean isLoopbackAddress() { return address[0] == 127; }

    public boolean isAnyLocalAddress() { return hashCode() == 0; }

    public boolean isMulticastAddress() { return (address[0] & 0xF0) == 0xE0; }

    public int hashCode() {
        return (address[0] & 0xFF) << 24 | (address[1] & 0xFF) << 16 | (address[2] & 0xFF) << 8 | address[3] & 0xFF;
    }

    public boolean equals(Object other) { return other instanceof InetAddress && other.hashCode() == hashCode(); }

    public String toString() { return (hostName != null ? hostName : "") + "/" + getHostAddress(); }
}
