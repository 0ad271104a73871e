// A program under the test agent JvmdiAgent, which prints what the debugging interface shows it; the expectations
// below are the agent's transcript interleaved with the program's own output.
// options: -Xdebug -XrunJvmdiAgent
// stress: no
// expect: VM_INIT
// expect: THREAD_START main
// expect: CLASS_PREPARE Debuggee, prepared 1
// expect: SetBreakpoint again: 40
// expect: BREAKPOINT step, pass 1, i = 0
// expect: monitors held at step: 0
// expect: NotifyFramePop again: 40
// expect: bytecodes of step: 2 bytes, the first 0x1a
// expect: FRAME_POP step at 0
// expect: BREAKPOINT step, pass 2, i = 1
// expect: BREAKPOINT step, pass 3, i = 2
// expect: total 12
// expect: BREAKPOINT stepped
// expect: SINGLE_STEP stepped at 1
// expect: SINGLE_STEP stepped at 2
// expect: SINGLE_STEP stepped at 3
// expect: SINGLE_STEP left stepped after 7 steps
// expect: stepped 10
// expect: EXCEPTION in thrower at 13
// expect:   to be caught in catcher at 7
// expect: EXCEPTION_CATCH in catcher at 7
// expect: caught deep
// expect: EXCEPTION_CATCH in main at 62
// expect: swallowed
// expect: FIELD_MODIFICATION counter = 5, signature I, static 1
// expect: FIELD_ACCESS counter from readCounter at -1
// expect: read 5
// expect: guarded runs
// expect: BREAKPOINT guarded, stopping its thread
// expect: EXCEPTION in guarded at 8
// expect: the stopped thread is alive: false
// expect: RunDebugThread with priority 11: 12
// expect: debug thread runs
// expect: sleeper: sleeping, suspend status 0
// expect: waiter: wait, suspend status 0
// expect: blocked: monitor, suspend status 0
// expect: SuspendThread twice: 14
// expect: sleeper suspended: sleeping, suspend status 1
// expect: ResumeThread of a running thread: 13
// expect: main owns 1 monitor(s), the lock among them: 1
// expect: GetCurrentContendedMonitor of a running thread: 13
// expect: blocked waits for the lock: 1
// expect: the lock: owned by main 1, entries 1
// expect: sleeper: name sleeper, priority 5, daemon 1
// expect: 1 top group: system
// expect: at least five threads: 1
// expect: main's newest frame: checkThreads at -1
// expect: a local of a native frame: 32
// expect: its caller: main
// expect: main's args are an array: 1
// expect: a slot beyond the locals: 35
// expect: frames of main: at least 2: 1
// expect: SetEventNotificationMode(100): 102
// expect: SetEventNotificationMode(SINGLE_STEP, no thread): 10
// expect: GetThreadStatus(null pointers): 100
// expect: GetAllThreads(null): 100
// expect: SuspendThread(null): 10
// expect: ResumeThread(null): 10
// expect: SuspendThreadList(null list): 100
// expect: StopThread(null): 10
// expect: InterruptThread(null): 10
// expect: GetThreadInfo(null): 10
// expect: SuspendThread(not a thread): 10
// expect: GetThreadInfo(not a thread): 10
// expect: GetFrameCount(not a thread): 10
// expect: SetEventNotificationMode(SINGLE_STEP, not a thread): 10
// expect: RunDebugThread(no start): 100
// expect: GetThreadGroupInfo(null): 11
// expect: GetFrameCount(null): 10
// expect: GetCallerFrame(stale): 30
// expect: GetLocalInt(stale): 30
// expect: SetLocalInt(stale): 30
// expect: NotifyFramePop(stale): 30
// expect: SetBreakpoint(null method): 100
// expect: SetBreakpoint(at the code length): 24
// expect: SetBreakpoint(inside an instruction): 24
// expect: SetBreakpoint(2^32): 24
// expect: ClearBreakpoint(not set): 41
// expect: ClearFieldAccessWatch(not set): 41
// expect: SetFieldModificationWatch(again): 40
// expect: GetClassSignature(null): 21
// expect: GetClassMethods(null count): 100
// expect: GetFieldName(null field): 25
// expect: GetMethodName(null method): 23
// expect: GetLineNumberTable(null): 100
// expect: Allocate(-1): 110
// expect: Allocate(2^40): 110
// expect: Deallocate(null): 100
// expect: RawMonitorEnter(null): 100
// expect: RawMonitorNotify(not owner): 51
// expect: PopFrame: 99
// expect: IsMethodSynthetic: 99
// expect: GetCapabilities(null): 100
// expect: GetCurrentFrame(null thread): 10
// expect: GetFrameLocation(null pointers): 100
// expect: GetLocalObject(stale): 30
// expect: GetLocalLong(null value): 100
// expect: SetLocalObject(stale): 30
// expect: SetLocalDouble(stale): 30
// expect: GetOwnedMonitorInfo(null): 10
// expect: GetCurrentContendedMonitor(null pointer): 100
// expect: GetTopThreadGroups(null): 100
// expect: GetThreadGroupChildren(null group): 11
// expect: ResumeThreadList(null list): 100
// expect: SetFieldAccessWatch(null field): 25
// expect: GetClassStatus(null): 21
// expect: GetSourceFileName(not a class): 21
// expect: GetClassModifiers(null): 100
// expect: GetClassFields(null): 100
// expect: GetImplementedInterfaces(null): 100
// expect: IsInterface(null): 100
// expect: IsArrayClass(null): 100
// expect: GetClassLoader(null): 100
// expect: GetObjectHashCode(null): 100
// expect: GetMonitorInfo(null info): 100
// expect: GetFieldDeclaringClass(null): 100
// expect: GetFieldModifiers(null): 100
// expect: IsFieldSynthetic: 99
// expect: GetMethodDeclaringClass(null): 100
// expect: GetMethodModifiers(null): 100
// expect: GetMaxStack(null): 100
// expect: GetMaxLocals(null): 100
// expect: GetArgumentsSize(null): 100
// expect: GetMethodLocation(null): 100
// expect: GetLocalVariableTable(null): 100
// expect: GetExceptionHandlerTable(null): 100
// expect: GetThrownExceptions(null): 100
// expect: GetBytecodes(null): 100
// expect: IsMethodNative(null): 100
// expect: GetLoadedClasses(null): 100
// expect: GetClassLoaderClasses(null): 100
// expect: CreateRawMonitor(null): 100
// expect: DestroyRawMonitor(null): 100
// expect: RawMonitorExit(null): 100
// expect: RawMonitorWait(null): 100
// expect: RawMonitorNotifyAll(null): 100
// expect: GetSourceDebugExtension(null): 21
// expect: IsMethodObsolete(null): 100
// expect: SetFrameLocation: 99
// expect: GetOperandStack: 99
// expect: SetOperandStack: 99
// expect: AllInstances: 99
// expect: References: 99
// expect: GetClassDefinition: 99
// expect: RedefineClasses: 99
// expect: GetVersionNumber(null): 100
// expect: version 20010004, watches 1, bytecodes 1, pop frame 0
// expect: GetThreadStatus(unattached): 115
// expect: SetEventHook(unattached): 115
// expect: RawMonitorEnter(unattached): 115
// expect: sleeper interrupted
// expect: breakpoints cleared
// expect: total 3
// expect: VM_DEATH
public class Debuggee {
    static int counter;

    static {
        System.loadLibrary("JvmdiAgent");
    }
    static final Object lock = new Object();

    static int step(int i) {
        return i;
    }

    static int total(int n) {
        int sum = 0;
        for (int i = 0; i < n; i++) sum += step(i);
        return sum;
    }

    static int stepped(int a) {
        int b = a + 1;
        return b * 2;
    }

    static void thrower(int depth) {
        if (depth == 0) throw new IllegalStateException("deep");
        thrower(depth - 1);
    }

    static void catcher() {
        try {
            thrower(2);
        } catch (IllegalStateException e) {
            System.out.println("caught " + e.getMessage());
        }
    }

    static void guarded() {
        try {
            System.out.println("guarded runs");
            System.out.println("after the breakpoint: must not print");
        } catch (Exception e) {
            System.out.println("caught " + e);
        }
    }

    static native void checkThreads(Thread main, Thread sleeper, Thread waiter, Thread blocked, Object lock);

    static native int readCounter();

    static native void clearBreakpoints();

    static native void swallow();

    public static void main(String[] args) throws Exception {
        System.out.println("total " + total(3));
        System.out.println("stepped " + stepped(4));
        catcher();
        swallow();
        System.out.println("swallowed");
        counter = 5;
        System.out.println("read " + readCounter());

        Thread guard = new Thread() {
            public void run() {
                guarded();
            }
        };
        guard.start();
        guard.join();
        System.out.println("the stopped thread is alive: " + guard.isAlive());

        final Object signal = new Object();
        Thread sleeper = new Thread("sleeper") {
            public void run() {
                try {
                    Thread.sleep(100000);
                } catch (InterruptedException e) {
                    System.out.println("sleeper interrupted");
                }
            }
        };
        Thread waiter = new Thread("waiter") {
            public void run() {
                synchronized (signal) {
                    try {
                        signal.wait();
                    } catch (InterruptedException e) {
                    }
                }
            }
        };
        Thread blocked = new Thread("blocked") {
            public void run() {
                synchronized (lock) {
                }
            }
        };
        sleeper.setDaemon(true);
        waiter.setDaemon(true);
        sleeper.start();
        waiter.start();
        synchronized (lock) {
            blocked.start();
            Thread.sleep(300);
            checkThreads(Thread.currentThread(), sleeper, waiter, blocked, lock);
        }
        blocked.join();
        sleeper.interrupt();
        sleeper.join();

        clearBreakpoints();
        System.out.println("total " + total(3));
    }
}
