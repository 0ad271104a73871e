import java.io.DataInputStream;
import java.io.File;
import java.io.FileInputStream;
import java.io.IOException;
import java.lang.reflect.InvocationTargetException;

/**
 * Loaders that each have a p.T of their own. The directory "parts" holds p.T, a class Service with the methods
 * take(p.T) and takeAll(p.T[]), and Caller and ArrayCaller, which call them with null and so load no p.T.
 */
public class Constraints {
    static class Loader extends ClassLoader {
        final Loader provider;  // of Service
        String fileOfT = "p/T";

        Loader(Loader provider) {
            super(null);
            this.provider = provider;
        }

        protected Class findClass(String name) throws ClassNotFoundException {
            if (name.equals("Service") && provider != null) return provider.loadClass(name);
            try {
                return define(name);
            } catch (IOException e) {
                throw new ClassNotFoundException(name);
            }
        }

        Class define(String name) throws IOException {
            File file = new File("parts/" + (name.equals("p.T") ? fileOfT : name) + ".class");
            byte[] bytes = new byte[(int) file.length()];
            DataInputStream in = new DataInputStream(new FileInputStream(file));
            in.readFully(bytes);
            in.close();
            return defineClass(name, bytes, 0, bytes.length);
        }

        String call(String caller) throws Exception {
            try {
                loadClass(caller).getMethod("test", null).invoke(null, null);
                return "called";
            } catch (InvocationTargetException e) {
                return e.getTargetException().getMessage();
            }
        }

        String loadT() throws Exception {
            try {
                Class.forName("p.T", false, this);
                return "loaded";
            } catch (LinkageError e) {
                return e.getMessage() + (findLoadedClass("p.T") == null ? "" : " (but kept)");
            }
        }
    }

    static void say(String scene, String outcome) { System.out.println(scene + ": " + outcome); }

    /** Binds `provider` to the p.T of a loader that nobody holds, on a thread whose stack then goes away. */
    static void bindToStranger(final Loader provider) throws InterruptedException {
        Thread helper = new Thread() {
            public void run() {
                try {
                    Loader stranger = new Loader(provider);
                    say("stranger", stranger.loadT() + ", " + stranger.call("Caller") + ", " + provider.loadT());
                } catch (Exception e) {
                    e.printStackTrace();
                }
            }
        };
        helper.start();
        helper.join();
    }

    public static void main(String[] args) throws Exception {
        Loader provider = new Loader(null), user = new Loader(provider);
        provider.loadT();
        user.loadT();
        say("both loaded", user.call("Caller"));
        say("again", user.call("Caller"));
        say("as an array", user.call("ArrayCaller"));

        user = new Loader(provider);
        say("one loaded", user.call("Caller") + ", " + user.loadT());

        // Seven users make the provider's links spill and grow; the first and the last meet only through it.
        provider = new Loader(null);
        Loader[] users = new Loader[7];
        for (int i = 0; i < users.length; i++) (users[i] = new Loader(provider)).call("Caller");
        say("siblings", users[0].loadT() + ", " + users[6].loadT());

        provider = new Loader(null);
        user = new Loader(provider);
        user.call("Caller");
        user.fileOfT = "Orphan";
        say("withdrawn", user.loadT() + ", " + provider.loadT());
        user.fileOfT = "p/T";
        say("still bound", user.loadT());

        Loader survivor = new Loader(null);
        bindToStranger(survivor);
        for (int i = 0; i < 20 && !survivor.loadT().equals("loaded"); i++) {
            System.gc();
            System.runFinalization();
        }
        say("after unloading", survivor.loadT());

        try {
            survivor.define("p.T");
        } catch (LinkageError e) {
            say("twice", e.getMessage().substring(0, 30));
        }
    }
}
