// options: -Xcheck:jni -Xverify:all
import java.io.*;
import java.lang.reflect.*;
import java.util.*;

/** What the library builds on top of the machine: traces, member lists, proxies, groups and thread locals. */
public class Services {
    static void show(Object value) { System.out.println(value); }

    public static void main(String[] args) throws Exception {
        traces();
        members();
        proxies();
        threads();
    }

    static Throwable caught(int[] array) {
        try {
            return new Error("" + array.length);
        } catch (NullPointerException raisedByTheMachine) {
            return raisedByTheMachine;
        }
    }

    static void traces() {
        Throwable inner = caught(null);
        Throwable outer = new RuntimeException("outer", inner);
        inner.initCause(outer);
        outer.printStackTrace(System.out);
        // expect: java.lang.RuntimeException: outer
        // expect: 	at Services.traces(Services.java:27)
        // expect: 	at Services.main(Services.java:11)
        // expect: Caused by: java.lang.NullPointerException
        // expect: 	at Services.caught(Services.java:19)
        // expect: 	at Services.traces(Services.java:26)
        // expect: 	... 1 more
    }

    public interface Shape {
        int CORNERS = 4;

        double scale(long by, float[] what, char unit) throws IOException;

        void close();
    }

    public abstract static class Square implements Shape {
        public int side;

        public void close() {}
    }

    static void members() throws Exception {
        Set methods = new TreeSet();
        Method[] all = Square.class.getMethods();
        for (int i = 0; i < all.length; i++) {
            if (all[i].getDeclaringClass() != Object.class) methods.add(all[i].toString());
        }
        for (Iterator walk = methods.iterator(); walk.hasNext();) show(walk.next());
        // expect: public abstract double Services$Shape.scale(long,float[],char) throws java.io.IOException
        // expect: public void Services$Square.close()
        show(all.length + " " + Square.class.getFields().length + " " + String.class.getPackage());
        // expect: 11 2 package java.lang
    }

    static void proxies() throws Exception {
        InvocationHandler handler = new InvocationHandler() {
            public Object invoke(Object proxy, Method method, Object[] arguments) throws Exception {
                if (method.getName().equals("toString")) return "proxy";
                if (arguments == null || arguments[1] == null) throw new EOFException();
                return new Double(((Long) arguments[0]).longValue() + ((Character) arguments[2]).charValue());
            }
        };
        Class[] interfaces = {Shape.class, Comparable.class};
        Shape shape = (Shape) Proxy.newProxyInstance(Shape.class.getClassLoader(), interfaces, handler);
        show(shape + " " + shape.scale(1L << 40, new float[0], 'A') + " "
             + (Proxy.getProxyClass(Shape.class.getClassLoader(), interfaces) == shape.getClass()));
        // expect: proxy 1.099511627841E12 true
        try {
            shape.scale(0, null, ' ');
        } catch (EOFException declared) {
            try {
                shape.close();
            } catch (UndeclaredThrowableException wrapped) {
                show(wrapped.getCause()); // expect: java.io.EOFException
            }
        }
    }

    static void threads() throws Exception {
        final ThreadLocal own = new ThreadLocal();
        final ThreadLocal inherited = new InheritableThreadLocal();
        own.set("main's");
        inherited.set("passed on");
        ThreadGroup group = new ThreadGroup("workers") {
            public void uncaughtException(Thread thread, Throwable thrown) { show(thread + " " + thrown.getMessage()); }
        };
        group.setMaxPriority(3);
        group.setDaemon(true);
        Thread worker = new Thread(group, "worker") {
            public void run() { throw new Error(own.get() + " " + inherited.get() + " " + activeCount()); }
        };
        worker.start();
        worker.join(); // expect: Thread[worker,3,workers] null passed on 1
        show(group.isDestroyed() + " " + worker.getThreadGroup() + " " + own.get()); // expect: true null main's
    }
}
