package java.nio.charset.spi;

import java.nio.charset.Charset;
import java.util.Iterator;

/** A source of charsets beyond those of the class library. */
public abstract class CharsetProvider {
    protected CharsetProvider() {
        SecurityManager security = System.getSecurityManager();
        if (security != null) security.checkPermission(new RuntimePermission("charsetProvider"));
    }

    public abstract Iterator charsets();

    public abstract Charset charsetForName(String charsetName);
}
