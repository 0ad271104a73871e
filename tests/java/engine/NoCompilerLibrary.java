// options:
// options: -Dcom.kyx.jit.option=unheard
// options: -Djava.compiler=NoSuchLibrary
// options: -Djava.compiler=HeapProbe
public class NoCompilerLibrary {
    public static void main(String[] args) {
        Compiler.enable();
        System.out.println(Compiler.compileClass(String.class)); // expect: false
        System.out.println(Compiler.compileClasses("java.*")); // expect: false
        System.out.println(Compiler.command("anything")); // expect: null
        Compiler.disable();

        for (int which = 0; which < 3; which++) {
            try {
                if (which == 0) Compiler.compileClass(null);
                if (which == 1) Compiler.compileClasses(null);
                if (which == 2) Compiler.command(null);
            } catch (NullPointerException e) {
                System.out.println(which + " " + e);
            }
        }
        // expect: 0 java.lang.NullPointerException
        // expect: 1 java.lang.NullPointerException
        // expect: 2 java.lang.NullPointerException
    }
}
