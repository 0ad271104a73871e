package java.sql;

/** A class that a user-defined SQL type maps to. */
public interface SQLData {
    String getSQLTypeName() throws SQLException;
    void readSQL(SQLInput stream, String typeName) throws SQLException;
    void writeSQL(SQLOutput stream) throws SQLException;
}
