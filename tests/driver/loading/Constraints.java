import java.lang.reflect.InvocationTargetException;

/**
 * Loaders that each have a p.T of their own. The directory "parts" holds p.T, a class Service with the methods
 * take(p.T) and takeAll(p.T[]), and Caller and ArrayCaller, which call them with null and so load no p.T.
 * Other and OtherCaller are a second such pair.
 */
public class Constraints {
    static class Loader extends ClassLoader {
        final Loader provider;  // of Service
        Loader otherProvider;
        String fileOfT = "p/T";

        Loader(Loader provider) {
            super(null);
            this.provider = provider;
        }

        protected Class findClass(String name) throws ClassNotFoundException {
            if (name.equals("Service") && provider != null) return provider.loadClass(name);
            if (name.equals("Other") && otherProvider != null) return otherProvider.loadClass(name);
            return define(name);
        }

        Class define(String name) throws ClassNotFoundException {
            byte[] bytes = PartsLoader.read(name.equals("p.T") ? fileOfT : name);
            if (bytes == null) throw new ClassNotFoundException(name);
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

    /** Runs on a thread whose stack then goes away, so that nothing holds the loaders that it makes. */
    static abstract class Visit extends Thread {
        abstract void act(Loader stranger) throws Exception;

        private Loader provider;

        void pay(Loader provider) throws InterruptedException {
            this.provider = provider;
            start();
            join();
        }

        public void run() {
            try {
                act(new Loader(provider));
            } catch (Exception e) {
                e.printStackTrace();
            }
        }
    }

    static void collect() {
        System.gc();
        System.runFinalization();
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
        new Visit() {
            void act(Loader stranger) throws Exception {
                say("stranger", stranger.loadT() + ", " + stranger.call("Caller") + ", " + stranger.provider.loadT());
            }
        }.pay(survivor);
        for (int i = 0; i < 20 && !survivor.loadT().equals("loaded"); i++) collect();
        say("after unloading", survivor.loadT());

        final Loader late = new Loader(provider = new Loader(null));
        new Visit() {
            void act(Loader stranger) throws Exception {
                stranger.otherProvider = late;
                say("go-between", stranger.call("Caller") + ", " + stranger.call("OtherCaller") + ", " + late.call("Caller"));
            }
        }.pay(provider);
        collect();
        say("without the go-between", provider.loadT() + ", " + late.loadT());

        try {
            survivor.define("p.T");
        } catch (LinkageError e) {
            say("twice", e.getMessage().substring(0, 30));
        }
    }
}
