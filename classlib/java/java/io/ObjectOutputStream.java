package java.io;

/** There is no serialisation, and no instance. The type lets classes that have a writeObject method be reflected on. */
public abstract class ObjectOutputStream extends OutputStream implements ObjectOutput, ObjectStreamConstants {
    private ObjectOutputStream() {}
}
