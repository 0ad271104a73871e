// Makes as many calls as the second argument says, to a "java" method that counts them, whose body every call must run,
// to an empty "native" method, or to "nothing".
public class NativeCalls {
    static int counted;

    static void javaMethod() {
        counted++;
    }

    static native void nativeMethod();

    public static void main(String[] args) {
        System.loadLibrary("NativeCalls");
        int calls = Integer.parseInt(args[1]);
        if (args[0].equals("java")) {
            for (int i = 0; i < calls; i++) javaMethod();
        } else if (args[0].equals("native")) {
            for (int i = 0; i < calls; i++) nativeMethod();
        } else {
            for (int i = 0; i < calls; i++) {}
        }
    }
}
