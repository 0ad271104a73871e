package java.awt;

/**
 * A picture. The library draws nothing; the class is here because the descriptions of beans name it, so that their
 * classes load.
 */
public abstract class Image {
    protected Image() {}

    public abstract void flush();
}
