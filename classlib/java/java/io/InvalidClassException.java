package java.io;

/** A class is of the wrong kind for a raw allocation or layout query, or for the stored form of its objects. */
public class InvalidClassException extends ObjectStreamException {
    public String classname;

    public InvalidClassException() {}

    public InvalidClassException(String reason) { super(reason); }

    public InvalidClassException(String className, String reason) {
        super(reason);
        classname = className;
    }

    public String getMessage() {
        return classname == null ? super.getMessage() : classname + "; " + super.getMessage();
    }
}
