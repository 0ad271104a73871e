package java.security;

/** Somebody on whose behalf code runs. */
public interface Principal {
    String getName();
}
