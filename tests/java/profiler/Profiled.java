// Under the profiler agent JvmpiAgent: lifecycle, thread, class and collection events, heap dumps, bad arguments.
// options: -XrunJvmpiAgent
// options: -XrunJvmpiAgent -Xresettable
// stress: no
// expect: THREAD_START main in main of system, env given 1
// expect: CLASS_LOAD Profiled from Profiled.java: 7 methods, 1 static and 0 instance fields
// expect:   dumpCount(I)I lines -1--1
// expect:   ranged(I)I lines 71-73
// expect:   <init>()V lines 53-53
// expect:   <clinit>()V lines 64-64
// expect: CLASS_LOAD Profiled$Held from Profiled.java: 1 methods, 0 static and 2 instance fields
// expect:   <init>(LProfiled$Held;)V lines 58-61
// expect: THREAD_START worker in main of system, env given 1
// expect: worker ran
// expect: THREAD_END worker
// expect: level 0 read to its end: true
// expect: level 1 counts 25 instances
// expect: level 2 counts 25 instances
// expect: a null argument counts 25 instances
// expect: level 3 counts 25 instances
// expect: EnableEvent and DisableEvent of unknown and dump events: all 1
// expect: RequestEvent(JVM_INIT_DONE): 1
// expect: RequestEvent(OBJECT_ALLOC, null): -1
// expect: RequestEvent(OBJECT_ALLOC, not an object): -1
// expect: RequestEvent(THREAD_START, not an object, not a thread): -1 -1
// expect: THREAD_START main in main of system, env given 1
// expect: RequestEvent(THREAD_START, this thread): 0
// expect: RequestEvent(CLASS_LOAD, not an object, not a class): -1 -1
// expect: RequestEvent(OBJECT_DUMP, inside an object): -1
// expect: RequestEvent(OBJECT_DUMP, an instance): 0, read to its end: 1
// expect: RequestEvent(OBJECT_DUMP, a class): 0, read to its end: 1
// expect: jobject2jobjectID(null): 1
// expect: jobjectID2jobject gives the same object: 1
// expect: jobjectID2jobject(not an object): 1
// expect: GetCallTrace(depth 0): 0 frames
// expect: GetCallTrace of this thread: 2 frames, the newest native: 1
// expect: GetCallTrace(not a thread): 0 frames
// expect: GetCallTrace of a running thread: 0 frames
// expect: SuspendThreadList(self, null): 10 10
// expect: the lists with no threads leave the results: -7 -7
// expect: SuspendThread(self) holds this thread until another resumes it: 1
// expect: GetThreadStatus(not a thread): 0
// expect: GetThreadStatus(self): 1
// expect: ThreadHasRun(self): 1
// expect: GetThreadLocalStorage(null): 1
// expect: GetThreadLocalStorage before a value: 1
// expect: GetThreadLocalStorage after: 1
// expect: GetThreadObject is this thread: 1
// expect: GetMethodClass: 1
// expect: RequestEvent(HEAP_DUMP) while collection is disabled: -1
// expect: CreateSystemThread(no body): -1
// expect: JVM_SHUT_DOWN after 1 JVM_INIT_DONE; collections paired: 1; used at most total: 1
public class Profiled {
    static class Held {
        Held next;
        int value;

        Held(Held next) {
            this.next = next;
            value = 7;
        }
    }

    static Held[] kept = new Held[25];

    static native int dumpCount(int level);

    static native void checkArguments(Object held);

    static int ranged(int n) {
        int sum = 0;
        for (int i = 0; i < n; i++) sum += i;
        return sum;
    }

    static native void awaitWorkerEnd();

    public static void main(String[] args) throws Exception {
        System.loadLibrary("JvmpiAgent");
        for (int i = 0; i < kept.length; i++) kept[i] = new Held(i > 0 ? kept[i - 1] : null);
        ranged(3);
        Thread worker = new Thread("worker") {
            public void run() {
                System.out.println("worker ran");
            }
        };
        worker.start();
        worker.join();
        awaitWorkerEnd();
        System.out.println("level 0 read to its end: " + (dumpCount(0) > 0));
        System.out.println("level 1 counts " + dumpCount(1) + " instances");
        System.out.println("level 2 counts " + dumpCount(2) + " instances");
        System.out.println("a null argument counts " + dumpCount(-1) + " instances");
        System.out.println("level 3 counts " + dumpCount(3) + " instances");
        checkArguments(kept[3]);
    }
}
