package java.net;

import java.security.BasicPermission;

/** Leave for a network setting: "setDefaultAuthenticator", "requestPasswordAuthentication", "specifyStreamHandler". */
public final class NetPermission extends BasicPermission {
    private static final long serialVersionUID = -8343910153355041693L;

    public NetPermission(String name) { super(name); }

    public NetPermission(String name, String actions) { super(name, actions); }
}
