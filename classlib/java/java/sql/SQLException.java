package java.sql;

/** A failure of a database: its reason, an SQLState code, the vendor's code, and further failures chained to it. */
public class SQLException extends Exception {
    private String SQLState;
    private int vendorCode;
    private SQLException next;

    public SQLException(String reason, String SQLState, int vendorCode) {
        super(reason);
        this.SQLState = SQLState;
        this.vendorCode = vendorCode;
    }

    public SQLException(String reason, String SQLState) { this(reason, SQLState, 0); }

    public SQLException(String reason) { this(reason, null, 0); }

    public SQLException() { this(null, null, 0); }

    public String getSQLState() { return SQLState; }

    public int getErrorCode() { return vendorCode; }

    public SQLException getNextException() { return next; }

    /** Adds the exception at the end of the chain. */
    public synchronized void setNextException(SQLException exception) {
        SQLException last = this;
        while (last.next != null) last = last.next;
        last.next = exception;
    }
}
