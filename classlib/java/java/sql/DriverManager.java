package java.sql;

import java.io.PrintStream;
import java.io.PrintWriter;
import java.util.Enumeration;
import java.util.Properties;
import java.util.StringTokenizer;
import java.util.Vector;

/**
 * The registry of drivers. A driver registers itself when its class is initialised, and those that the system
 * property "jdbc.drivers" names, separated by colons, are loaded when DriverManager is first used. The class library
 * brings no driver of its own.
 */
public class DriverManager {
    private static final Vector drivers = new Vector();
    private static final SQLPermission SET_LOG = new SQLPermission("setLog");
    private static PrintWriter logWriter;
    private static PrintStream logStream;
    private static int loginTimeout;

    static {
        String named = System.getProperty("jdbc.drivers");
        if (named != null) {
            for (StringTokenizer names = new StringTokenizer(named, ":"); names.hasMoreTokens();) {
                String name = names.nextToken();
                try {
                    Class.forName(name, true, ClassLoader.getSystemClassLoader());
                } catch (Exception e) {
                    println("DriverManager.Initialize: load failed: " + e);
                }
            }
        }
    }

    private DriverManager() {}

    public static synchronized void registerDriver(Driver driver) throws SQLException {
        if (driver == null) throw new NullPointerException();
        if (!drivers.contains(driver)) drivers.addElement(driver);
        println("registerDriver: " + driver);
    }

    public static synchronized void deregisterDriver(Driver driver) throws SQLException {
        drivers.removeElement(driver);
        println("deregisterDriver: " + driver);
    }

    public static synchronized Enumeration getDrivers() { return ((Vector) drivers.clone()).elements(); }

    public static Driver getDriver(String url) throws SQLException {
        println("DriverManager.getDriver(\"" + url + "\")");
        Vector known = (Vector) drivers.clone();
        for (int i = 0; i < known.size(); i++) {
            Driver driver = (Driver) known.elementAt(i);
            if (driver.acceptsURL(url)) return driver;
        }
        throw new SQLException("No suitable driver", "08001");
    }

    public static Connection getConnection(String url, Properties info) throws SQLException {
        if (url == null) throw new SQLException("The url cannot be null", "08001");
        println("DriverManager.getConnection(\"" + url + "\")");
        SQLException firstFailure = null;
        Vector known = (Vector) drivers.clone();
        for (int i = 0; i < known.size(); i++) {
            Driver driver = (Driver) known.elementAt(i);
            try {
                Connection connection = driver.connect(url, info);
                if (connection != null) return connection;
            } catch (SQLException e) {
                if (firstFailure == null) firstFailure = e;
            }
        }
        if (firstFailure != null) throw firstFailure;
        throw new SQLException("No suitable driver", "08001");
    }

    public static Connection getConnection(String url, String user, String password) throws SQLException {
        Properties info = new Properties();
        if (user != null) info.put("user", user);
        if (password != null) info.put("password", password);
        return getConnection(url, info);
    }

    public static Connection getConnection(String url) throws SQLException { return getConnection(url, new Properties()); }

    public static void setLoginTimeout(int seconds) { loginTimeout = seconds; }

    public static int getLoginTimeout() { return loginTimeout; }

    public static synchronized PrintWriter getLogWriter() { return logWriter; }

    public static synchronized void setLogWriter(PrintWriter out) {
        checkSetLog();
        logStream = null;
        logWriter = out;
    }

    /** @deprecated use setLogWriter */
    public static synchronized void setLogStream(PrintStream out) {
        checkSetLog();
        logStream = out;
        logWriter = out == null ? null : new PrintWriter(out);
    }

    /** @deprecated use getLogWriter */
    public static PrintStream getLogStream() { return logStream; }

    public static synchronized void println(String message) {
        if (logWriter == null) return;
        logWriter.println(message);
        logWriter.flush();
    }

    private static void checkSetLog() {
        SecurityManager security = System.getSecurityManager();
        if (security != null) security.checkPermission(SET_LOG);
    }
}
