package java.lang;

/** The machine or the class library met a condition that should not arise. */
public class InternalError extends VirtualMachineError {
    public InternalError() {}

    public InternalError(String message) { super(message); }
}
