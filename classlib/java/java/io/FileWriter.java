package java.io;

/** Writes a text file in the default encoding. */
public class FileWriter extends OutputStreamWriter {
    public FileWriter(String path) throws IOException { super(new FileOutputStream(path)); }

    public FileWriter(String path, boolean append) throws IOException { super(new FileOutputStream(path, append)); }

    public FileWriter(File file) throws IOException { super(new FileOutputStream(file)); }

    public FileWriter(File file, boolean append) throws IOException { super(new FileOutputStream(file, append)); }

    public FileWriter(FileDescriptor descriptor) { super(new FileOutputStream(descriptor)); }
}
