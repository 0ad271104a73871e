package java.io;

/** There is no serialisation, and no instance. The type lets classes that have a readObject method be reflected on. */
public abstract class ObjectInputStream extends InputStream implements ObjectInput, ObjectStreamConstants {
    private ObjectInputStream() {}
}
