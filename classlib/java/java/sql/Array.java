package java.sql;

/** An SQL array. */
public interface Array {
    String getBaseTypeName() throws SQLException;
    int getBaseType() throws SQLException;
    Object getArray() throws SQLException;
    Object getArray(java.util.Map map) throws SQLException;
    Object getArray(long index, int count) throws SQLException;
    Object getArray(long index, int count, java.util.Map map) throws SQLException;
    ResultSet getResultSet() throws SQLException;
    ResultSet getResultSet(java.util.Map map) throws SQLException;
    ResultSet getResultSet(long index, int count) throws SQLException;
    ResultSet getResultSet(long index, int count, java.util.Map map) throws SQLException;
}
