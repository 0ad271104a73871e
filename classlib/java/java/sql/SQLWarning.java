package java.sql;

/** A warning of a database, chained as exceptions are. */
public class SQLWarning extends SQLException {
    public SQLWarning(String reason, String SQLState, int vendorCode) { super(reason, SQLState, vendorCode); }

    public SQLWarning(String reason, String SQLState) { super(reason, SQLState); }

    public SQLWarning(String reason) { super(reason); }

    public SQLWarning() {}

    public SQLWarning getNextWarning() {
        try {
            return (SQLWarning) getNextException();
        } catch (ClassCastException e) {
            throw new Error("SQLWarning chain holds value that is not a SQLWarning");
        }
    }

    public void setNextWarning(SQLWarning warning) { setNextException(warning); }
}
