package java.net;

import java.io.ByteArrayInputStream;
import java.io.File;
import java.io.FileInputStream;
import java.io.IOException;
import java.io.InputStream;
import java.util.Arrays;
import java.util.Date;

/**
 * A connection to a file, or to a directory, whose content is the names in it, one to a line. Its header fields are
 * the content's length and type and the file's time of last change.
 */
class FileURLConnection extends URLConnection {
    private static final String[] FIELDS = {"content-length", "content-type", "last-modified"};

    private File file;
    private InputStream in;
    private long length;

    FileURLConnection(URL url) { super(url); }

    public void connect() throws IOException {
        if (connected) return;
        file = new File(URL.decodedPath(url.getFile()));
        if (file.isDirectory()) {
            String[] names = file.list();
            Arrays.sort(names);
            StringBuffer listing = new StringBuffer();
            for (int i = 0; i < names.length; i++) listing.append(names[i]).append('\n');
            byte[] bytes = listing.toString().getBytes();
            in = new ByteArrayInputStream(bytes);
            length = bytes.length;
        } else {
            in = new FileInputStream(file);
            length = file.length();
        }
        connected = true;
    }

    public InputStream getInputStream() throws IOException {
        connect();
        return in;
    }

    public String getHeaderField(String name) {
        for (int i = 0; i < FIELDS.length; i++) {
            if (FIELDS[i].equalsIgnoreCase(name)) return getHeaderField(i);
        }
        return null;
    }

    public String getHeaderFieldKey(int index) { return index >= 0 && index < FIELDS.length ? FIELDS[index] : null; }

    public String getHeaderField(int index) {
        try {
            connect();
        } catch (IOException unreadable) {
            return null;
        }
        if (index == 0) return String.valueOf(length);
        if (index == 1) return contentType();
        return index == 2 ? dateFormat().format(new Date(file.lastModified())) : null;
    }

    private String contentType() {
        if (file.isDirectory()) return "text/plain";
        String guess = guessContentTypeFromName(file.getName());
        return guess != null ? guess : "content/unknown";
    }

    public int getContentLength() { return getHeaderFieldInt("content-length", -1); }

    public long getLastModified() {
        try {
            connect();
        } catch (IOException unreadable) {
            return 0;
        }
        return file.lastModified();
    }
}
