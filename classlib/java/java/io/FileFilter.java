package java.io;

/** Chooses among the files of a directory. */
public interface FileFilter {
    boolean accept(File file);
}
