package java.util;

/** Hears of the changes of an {@link Observable} that it was added to. */
public interface Observer {
    void update(Observable observable, Object argument);
}
