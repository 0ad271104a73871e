package java.sql;

/** A structured SQL value. */
public interface Struct {
    String getSQLTypeName() throws SQLException;
    Object[] getAttributes() throws SQLException;
    Object[] getAttributes(java.util.Map map) throws SQLException;
}
