package sun.misc;

import java.io.BufferedReader;
import java.io.IOException;
import java.io.InputStream;
import java.io.InputStreamReader;

/**
 * Finds the class that provides a service: by the system property of the service's name, or else by the first line of
 * the file {@code META-INF/services/NAME} that the context class loader sees, ignoring comments after '#'.
 */
public final class ServiceProviders {
    private ServiceProviders() {}

    /** The name of the providing class, or null if nothing names one. */
    public static String named(String service) {
        String name;
        try {
            name = System.getProperty(service);
        } catch (SecurityException refused) {
            name = null;
        }
        return name != null && name.length() > 0 ? name : fromServiceFile(service);
    }

    private static ClassLoader loader() {
        ClassLoader context = Thread.currentThread().getContextClassLoader();
        return context != null ? context : ClassLoader.getSystemClassLoader();
    }

    private static String fromServiceFile(String service) {
        InputStream in = loader().getResourceAsStream("META-INF/services/" + service);
        if (in == null) return null;
        try {
            BufferedReader lines = new BufferedReader(new InputStreamReader(in, "UTF-8"));
            for (String line; (line = lines.readLine()) != null;) {
                int comment = line.indexOf('#');
                String name = (comment < 0 ? line : line.substring(0, comment)).trim();
                if (name.length() > 0) return name;
            }
            return null;
        } catch (IOException unreadable) {
            return null;
        } finally {
            try {
                in.close();
            } catch (IOException ignored) {
                // It was only read.
            }
        }
    }

    /** A new object of the named class, loaded by the context class loader. */
    public static Object instance(String className)
            throws ClassNotFoundException, InstantiationException, IllegalAccessException {
        return Class.forName(className, true, loader()).newInstance();
    }
}
