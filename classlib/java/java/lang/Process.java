package java.lang;

import java.io.InputStream;
import java.io.OutputStream;

/** A program that {@link Runtime#exec} started: its standard streams, and its end. */
public abstract class Process {
    /** Writes to the program's standard input. */
    public abstract OutputStream getOutputStream();

    /** Reads the program's standard output. */
    public abstract InputStream getInputStream();

    public abstract InputStream getErrorStream();

    /** Waits for the program to end, and answers its exit status. */
    public abstract int waitFor() throws InterruptedException;

    /** The exit status; IllegalThreadStateException if the program is still running. */
    public abstract int exitValue();

    /** Ends the program. */
    public abstract void destroy();
}
