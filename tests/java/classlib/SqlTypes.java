import java.sql.*;
import java.util.Properties;

/** The values of SQL types in their text forms, the exceptions of databases, and a driver manager with no driver. */
public class SqlTypes {
    public static void main(String[] args) throws Exception {
        System.out.println(Date.valueOf("2003-7-4") + " " + Time.valueOf("9:05:30")); // expect: 2003-07-04 09:05:30
        String[] stamps = {"2004-02-29 23:59:59.5", "1999-12-31 00:00:00", "2001-01-01 12:00:00.000000001",
                           " 2002-03-04 05:06:07.080900 "};
        for (int i = 0; i < stamps.length; i++) {
            Timestamp stamp = Timestamp.valueOf(stamps[i]);
            System.out.println(stamp + " " + stamp.getNanos());
        }
        // expect: 2004-02-29 23:59:59.5 500000000
        // expect: 1999-12-31 00:00:00.0 0
        // expect: 2001-01-01 12:00:00.000000001 1
        // expect: 2002-03-04 05:06:07.0809 80900000
        Timestamp early = new Timestamp(-1);
        System.out.println(early.getTime() + " " + early.getNanos()); // expect: -1 999000000
        Timestamp a = Timestamp.valueOf("2000-01-01 00:00:00.1"), b = Timestamp.valueOf("2000-01-01 00:00:00.2");
        System.out.println(a.before(b) + " " + b.after(a) + " " + a.compareTo(b) + " " + a.equals((Object) new java.util.Date(a.getTime()))); // expect: true true -1 false
        String[] bad = {"2000-01-01", "2000-01-01 10:00", "2000-01-01 10:00:00.1234567890", "x-y-z 1:2:3"};
        for (int i = 0; i < bad.length; i++) {
            try {
                Timestamp.valueOf(bad[i]);
            } catch (IllegalArgumentException e) {
                System.out.println(e.getMessage());
            }
        }
        // expect: Timestamp format must be yyyy-mm-dd hh:mm:ss.fffffffff
        // expect: Timestamp format must be yyyy-mm-dd hh:mm:ss.fffffffff
        // expect: Timestamp format must be yyyy-mm-dd hh:mm:ss.fffffffff
        // expect: Timestamp format must be yyyy-mm-dd hh:mm:ss.fffffffff
        try {
            Date.valueOf("2003/07/04");
        } catch (IllegalArgumentException e) {
            System.out.println("refused"); // expect: refused
        }
        try {
            a.setNanos(1000000000);
        } catch (IllegalArgumentException e) {
            System.out.println(e.getMessage()); // expect: nanos > 999999999 or < 0
        }

        SQLException first = new SQLException("first", "42000", 17);
        first.setNextException(new SQLException("second"));
        first.setNextException(new SQLWarning("third"));
        System.out.println(first.getSQLState() + " " + first.getErrorCode() + " " + first.getNextException().getNextException().getMessage()); // expect: 42000 17 third
        DataTruncation truncation = new DataTruncation(2, false, true, 10, 5);
        System.out.println(truncation.getMessage() + " " + truncation.getSQLState() + " " + truncation.getTransferSize()); // expect: Data truncation 01004 5
        System.out.println(Types.VARCHAR + " " + Types.TIMESTAMP + " " + Connection.TRANSACTION_SERIALIZABLE + " " + ResultSet.CONCUR_UPDATABLE); // expect: 12 93 8 1008

        try {
            DriverManager.getConnection("jdbc:none:db", "user", "secret");
        } catch (SQLException e) {
            System.out.println(e.getMessage() + " " + e.getSQLState()); // expect: No suitable driver 08001
        }
        System.out.println(DriverManager.getDrivers().hasMoreElements()); // expect: false

        DriverManager.registerDriver(new TestDriver());
        Connection connection = DriverManager.getConnection("jdbc:test:memory");
        System.out.println(connection.getCatalog() + " " + DriverManager.getDriver("jdbc:test:x").getMajorVersion()); // expect: memory 3
        try {
            DriverManager.getDriver("jdbc:other:x");
        } catch (SQLException e) {
            System.out.println(e.getMessage()); // expect: No suitable driver
        }
    }

    /** Answers connections made by a proxy, which shows that the interfaces are whole enough to implement. */
    static class TestDriver implements Driver {
        public Connection connect(final String url, Properties info) {
            if (!acceptsURL(url)) return null;
            return (Connection) java.lang.reflect.Proxy.newProxyInstance(Connection.class.getClassLoader(),
                new Class[] {Connection.class}, new java.lang.reflect.InvocationHandler() {
                    public Object invoke(Object proxy, java.lang.reflect.Method method, Object[] arguments) {
                        return method.getName().equals("getCatalog") ? url.substring("jdbc:test:".length()) : null;
                    }
                });
        }

        public boolean acceptsURL(String url) { return url.startsWith("jdbc:test:"); }

        public DriverPropertyInfo[] getPropertyInfo(String url, Properties info) { return new DriverPropertyInfo[0]; }

        public int getMajorVersion() { return 3; }

        public int getMinorVersion() { return 0; }

        public boolean jdbcCompliant() { return false; }
    }
}
