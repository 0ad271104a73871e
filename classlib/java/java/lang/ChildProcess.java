package java.lang;

import java.io.File;
import java.io.FileDescriptor;
import java.io.FileInputStream;
import java.io.FileOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;

/**
 * A child process of the machine, joined to it by three pipes. A thread of its own waits for the child, so that a
 * child that ends is reaped even if nobody asks for its status.
 */
final class ChildProcess extends Process {
    private final int pid;
    private final OutputStream input;
    private final InputStream output;
    private final InputStream errors;
    private boolean ended;
    private int status;

    ChildProcess(String[] command, String[] environment, File directory) throws IOException {
        FileDescriptor[] pipes = new FileDescriptor[3];
        pid = spawn(command, environment, directory == null ? null : directory.getPath(), pipes);
        input = new FileOutputStream(pipes[0]);
        output = new FileInputStream(pipes[1]);
        errors = new FileInputStream(pipes[2]);
        Thread reaper = new Thread("process reaper") {
            public void run() { ended(waitForChild(pid)); }
        };
        reaper.setDaemon(true);
        reaper.start();
    }

    private synchronized void ended(int exitStatus) {
        status = exitStatus;
        ended = true;
        notifyAll();
    }

    public OutputStream getOutputStream() { return input; }

    public InputStream getInputStream() { return output; }

    public InputStream getErrorStream() { return errors; }

    public synchronized int waitFor() throws InterruptedException {
        while (!ended) wait();
        return status;
    }

    public synchronized int exitValue() {
        if (!ended) throw new IllegalThreadStateException("process hasn't exited");
        return status;
    }

    public void destroy() {
        synchronized (this) {
            if (!ended) terminate(pid);
        }
        try {
            input.close();
            output.close();
            errors.close();
        } catch (IOException ignored) {
            // Nothing is lost: the child is gone, and so is what it might still have written.
        }
    }

    /**
     * Starts the program and answers its process id; {@code pipes} receives our ends of its standard input, output
     * and error.
     */
    private static native int spawn(String[] command, String[] environment, String directory, FileDescriptor[] pipes)
            throws IOException;

    /** Answers the exit status, or 128 plus the number of the signal that ended the child. */
    private static native int waitForChild(int pid);

    private static native void terminate(int pid);
}
