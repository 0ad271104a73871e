// Under the debugger agent Watcher, which watches every field of this class and prints the type and value that each
// access and modification event carries, from the interpreter and from JNI; it also asks for the monitors of a
// thread that holds five, counts a breakpoint that three threads hit, and clears one on a getfield before it is
// quickened.
// options: -Xdebug -XrunWatcher
// stress: no
// expect: SetBreakpoint: 0, again 40, at the code's end 24, at 2^32 24
// expect: SetBreakpoint on getfield: 0
// expect: watching 13 fields, failures 0, the first again 40
// expect: FIELD_MODIFICATION b = -1 (B) in store, object given 1
// expect: FIELD_MODIFICATION c = 'q' (C) in store, object given 1
// expect: FIELD_MODIFICATION s = 1234 (S) in store, object given 1
// expect: FIELD_MODIFICATION i = -7 (I) in store, object given 1
// expect: FIELD_MODIFICATION j = 1125899906842624 (J) in store, object given 1
// expect: FIELD_MODIFICATION f = 2.5 (F) in store, object given 1
// expect: FIELD_MODIFICATION d = -0.125 (D) in store, object given 1
// expect: FIELD_MODIFICATION z = true (Z) in store, object given 1
// expect: FIELD_MODIFICATION o = a LWatched; (L) in store, object given 1
// expect: FIELD_MODIFICATION o = null (L) in store, object given 1
// expect: FIELD_MODIFICATION label = a Ljava/lang/String; (L) in store, object given 0
// expect: FIELD_MODIFICATION plain = 3 (I) in store, object given 1
// expect: FIELD_ACCESS b in load at 1, object given 1
// expect: FIELD_ACCESS c in load at 5, object given 1
// expect: FIELD_ACCESS s in load at 10, object given 1
// expect: FIELD_ACCESS i in load at 15, object given 1
// expect: FIELD_ACCESS j in load at 21, object given 1
// expect: FIELD_ACCESS f in load at 26, object given 1
// expect: FIELD_ACCESS d in load at 32, object given 1
// expect: FIELD_ACCESS z in load at 38, object given 1
// expect: FIELD_ACCESS o in load at 52, object given 1
// expect: FIELD_ACCESS label in load at 65, object given 0
// expect: FIELD_ACCESS plain in load at 74, object given 1
// expect: load 1125899906843970
// expect: FIELD_MODIFICATION j = -9 (J) in nativeFields, object given 1
// expect: FIELD_MODIFICATION d = 0.5 (D) in nativeFields, object given 1
// expect: FIELD_MODIFICATION o = a LWatched; (L) in nativeFields, object given 1
// expect: FIELD_MODIFICATION o = null (L) in nativeFields, object given 1
// expect: FIELD_MODIFICATION label = a Ljava/lang/String; (L) in nativeFields, object given 0
// expect: FIELD_MODIFICATION z = false (Z) in nativeFields, object given 1
// expect: FIELD_ACCESS j in nativeFields at -1, object given 1
// expect: FIELD_ACCESS label in nativeFields at -1, object given 0
// expect: native reads: j -9, label given 1
// expect: unwatching 13 fields, failures 0, the first again 41
// expect: load again 1125899906843970
// expect: GetOwnedMonitorInfo: 0
// expect: owned monitors: 5, each expected one among them: 1
// expect: hits 150
// expect: BREAKPOINT readPlain at 1, cleared 0
// expect: plain 3 3
// expect: VM_DEATH, breakpoint hits 150
public class Watched {
    byte b;
    char c;
    short s;
    int i;
    long j;
    float f;
    double d;
    boolean z;
    Object o;
    static String label;
    int plain;

    void store() {
        b = -1;
        c = 'q';
        s = 1234;
        i = -7;
        j = 1L << 50;
        f = 2.5f;
        d = -0.125;
        z = true;
        o = this;
        o = null;
        label = "L";
        plain = 3;
    }

    long load() {
        return b + c + s + i + j + (long) f + (long) d + (z ? 1 : 0) + (o == null ? 0 : 1) + label.length() + plain;
    }

    int readPlain() { return plain; }

    static void held(Object a, Object b, Object c, Object d, Object e) {
        synchronized (a) { synchronized (b) { synchronized (c) { synchronized (d) { synchronized (e) {
            ownedMonitors(Thread.currentThread(), new Object[] { a, b, c, d, e });
        } } } } }
    }

    static int hits;
    static synchronized void hit() { hits++; }
    static void twice() { hit(); }

    public static void main(String[] args) throws Exception {
        System.loadLibrary("Watcher");
        Watched w = new Watched();
        watch(true);
        w.store();
        System.out.println("load " + w.load());
        nativeFields(w);
        watch(false);
        w.store();
        System.out.println("load again " + w.load());
        held(new Object(), "lit", new int[0], Watched.class, new StringBuffer());
        Runnable r = new Runnable() { public void run() { for (int k = 0; k < 50; k++) twice(); } };
        Thread[] ts = { new Thread(r), new Thread(r), new Thread(r) };
        for (int k = 0; k < ts.length; k++) ts[k].start();
        for (int k = 0; k < ts.length; k++) ts[k].join();
        System.out.println("hits " + hits);
        System.out.println("plain " + w.readPlain() + " " + w.readPlain());
    }

    static native void watch(boolean on);
    static native void nativeFields(Watched w);
    static native void ownedMonitors(Thread self, Object[] expected);
}
