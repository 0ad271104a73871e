// linux-only: the programs sh, tr and sleep, which it starts as its children
import java.io.*;

/** Child processes: their three streams, their exit status, their environment and directory, and their end. */
public class Processes {
    static String read(InputStream in) throws IOException {
        ByteArrayOutputStream bytes = new ByteArrayOutputStream();
        for (int b; (b = in.read()) != -1;) bytes.write(b);
        return bytes.toString().replace('\n', '|');
    }

    public static void main(String[] args) throws Exception {
        Runtime runtime = Runtime.getRuntime();
        Process child = runtime.exec(new String[] {"sh", "-c", "echo out; echo err >&2; exit 3"});
        System.out.println(read(child.getInputStream()) + " " + read(child.getErrorStream()) + " " + child.waitFor()
                           + " " + child.exitValue()); // expect: out| err| 3 3

        // A command line is cut at white space; what is written to the child is its standard input.
        child = runtime.exec("tr a-z A-Z");
        OutputStream toChild = child.getOutputStream();
        toChild.write("piped through\n".getBytes());
        toChild.close();
        System.out.println(read(child.getInputStream()) + " " + child.waitFor()); // expect: PIPED THROUGH| 0

        File directory = new File(System.getProperty("java.io.tmpdir")).getCanonicalFile();
        child = runtime.exec(new String[] {"sh", "-c", "echo \"$GIVEN ${HOME:-none}\"; pwd"}, new String[] {"GIVEN=set"},
                             directory);
        String seen = read(child.getInputStream());
        System.out.println(seen.equals("set none|" + directory + "|") + " " + child.waitFor()); // expect: true 0

        child = runtime.exec("sleep 30");
        try {
            child.exitValue();
        } catch (IllegalThreadStateException running) {
            System.out.println(running.getMessage()); // expect: process hasn't exited
        }
        child.destroy();
        System.out.println(child.waitFor() + " " + child.exitValue()); // expect: 143 143

        try {
            runtime.exec("no-such-program-anywhere");
        } catch (IOException refused) {
            System.out.println(refused.getMessage()); // expect: no-such-program-anywhere: not found
        }
        try {
            runtime.exec(new String[] {"sh", "-c", "true"}, null, new File("/no/such/directory"));
        } catch (IOException refused) {
            System.out.println(refused.getMessage()); // expect: /no/such/directory: No such file or directory
        }
        try {
            runtime.exec(new String[0]);
        } catch (IndexOutOfBoundsException empty) {
            System.out.println("no program"); // expect: no program
        }
        try {
            runtime.exec(new String[] {"echo", null});
        } catch (NullPointerException missing) {
            System.out.println("null word"); // expect: null word
        }

        // Many children at once, each reaped and each with its own pipes.
        Process[] children = new Process[20];
        for (int i = 0; i < children.length; i++) children[i] = runtime.exec(new String[] {"sh", "-c", "exit " + i});
        int sum = 0;
        for (int i = 0; i < children.length; i++) sum += children[i].waitFor();
        System.out.println(sum); // expect: 190
    }
}
