// A tool may send verbose GC output to another file, or to a rotating set of them, while the program runs.
//
// stress: no
// expect-error: JVMST080: verbosegc is enabled
// expect-error: JVMST082: -verbose:gc output will be written to redirected.log
// expect-error: JVMST082: -verbose:gc output will be written to turn1.log
import java.io.BufferedReader;
import java.io.File;
import java.io.FileReader;
import java.io.IOException;

public class VerboseRedirect {
    static native void redirect(String name, int files, int collectionsPerFile);
    static native void switchOff();

    // The numbers of the collections that the file reports on.
    static String collectionsIn(String name) throws IOException {
        if (!new File(name).exists()) return "absent";
        BufferedReader reader = new BufferedReader(new FileReader(name));
        StringBuffer numbers = new StringBuffer();
        for (String line; (line = reader.readLine()) != null; ) {
            if (!line.startsWith("  <GC(") || line.indexOf("freed") < 0) continue;
            numbers.append(numbers.length() == 0 ? "" : " ").append(line.substring(6, line.indexOf(')')));
        }
        reader.close();
        return numbers.length() == 0 ? "none" : numbers.toString();
    }

    static void collect(int times) {
        for (int i = 0; i < times; i++) System.gc();
    }

    public static void main(String[] args) throws IOException {
        System.loadLibrary("HeapProbe");
        collect(1);
        redirect("redirected.log", 0, 0);
        collect(2);
        System.out.println(collectionsIn("redirected.log"));  // expect: 2 3

        switchOff();
        collect(1);
        System.out.println(collectionsIn("redirected.log"));  // expect: 2 3

        redirect("turn#.log", 2, 2);
        collect(5);
        System.out.println(collectionsIn("turn1.log") + ", " + collectionsIn("turn2.log"));  // expect: 9, 7 8
    }
}
