package java.io;

/** Reads a text file in the default encoding. */
public class FileReader extends InputStreamReader {
    public FileReader(String path) throws FileNotFoundException { super(new FileInputStream(path)); }

    public FileReader(File file) throws FileNotFoundException { super(new FileInputStream(file)); }

    public FileReader(FileDescriptor descriptor) { super(new FileInputStream(descriptor)); }
}
