package java.net;

/** Guesses the content type of a file from its name. */
public interface FileNameMap {
    String getContentTypeFor(String fileName);
}
