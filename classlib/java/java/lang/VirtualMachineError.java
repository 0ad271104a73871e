package java.lang;

/** The machine is broken or has run out of a resource. */
public abstract class VirtualMachineError extends Error {
    public VirtualMachineError() {}

    public VirtualMachineError(String message) { super(message); }
}
