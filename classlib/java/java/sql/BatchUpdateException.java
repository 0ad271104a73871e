package java.sql;

/** A command of a batch failed; the counts of those that ran come with it. */
public class BatchUpdateException extends SQLException {
    private final int[] updateCounts;

    public BatchUpdateException(String reason, String SQLState, int vendorCode, int[] updateCounts) {
        super(reason, SQLState, vendorCode);
        this.updateCounts = updateCounts;
    }

    public BatchUpdateException(String reason, String SQLState, int[] updateCounts) { this(reason, SQLState, 0, updateCounts); }

    public BatchUpdateException(String reason, int[] updateCounts) { this(reason, null, 0, updateCounts); }

    public BatchUpdateException(int[] updateCounts) { this(null, null, 0, updateCounts); }

    public BatchUpdateException() { this(null, null, 0, null); }

    public int[] getUpdateCounts() { return updateCounts; }
}
