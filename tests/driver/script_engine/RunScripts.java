import java.io.*;
import org.mozilla.javascript.*;

/** Usage: RunScripts OPTIMISATION-LEVEL FILE... The scripts print through a global function, print. */
public class RunScripts {
    public static void main(String[] args) throws IOException {
        Context context = Context.enter();
        final int level = Integer.parseInt(args[0]);
        context.setOptimizationLevel(level);
        Scriptable scope = context.initStandardObjects();
        scope.put("print", scope, new BaseFunction() {
            public Object call(Context context, Scriptable scope, Scriptable self, Object[] values) {
                // An engine that cannot compile a script interprets it instead, and says nothing.
                if (isCalledByGeneratedClass() != level >= 0) throw new Error("not run at level " + level);
                System.out.println(Context.toString(values[0]));
                return Context.getUndefinedValue();
            }
        });
        for (int i = 1; i < args.length; i++) context.evaluateString(scope, read(args[i]), args[i], 1, null);
        Context.exit();
    }

    static boolean isCalledByGeneratedClass() {
        StackTraceElement[] frames = new Throwable().getStackTrace();
        for (int i = 0; i < frames.length; i++) {
            if (frames[i].getClassName().startsWith("org.mozilla.javascript.gen.")) return true;
        }
        return false;
    }

    private static String read(String path) throws IOException {
        byte[] bytes = new byte[(int) new File(path).length()];
        new DataInputStream(new FileInputStream(path)).readFully(bytes);
        return new String(bytes, "UTF-8");
    }
}
