// Execution management's section of the text dump: the dumping thread, then every thread with its state, its Java
// stack and its native stack. The lock section lists threads with the same one-line description.
//
// The dump runs with the other threads stopped, so it reads their blocks as they are and takes no lock; each part of
// a thread is written under a fault guard of its own, so that a damaged thread costs only that part. A fault leaves
// the routine it strikes without running its destructors, so these routines trace their exits by hand.
#include "classes/class_model.h"
#include "execution_state.h"
#include "java_objects.h"

namespace {

constexpr size_t kNameSize = 100;

const char* nameOf(const ExecEnv* thread, char (&buffer)[kNameSize]) {
    return obj2cstr(JavaThread::from(thread->threadObject)->name, buffer, sizeof buffer);
}

const char* stateLetters(int state) {
    if ((state & kSysThreadSuspended) != 0) return "S";
    switch (state & ~kSysThreadInterrupted) {
        case kSysThreadRunnable: return "R";
        case kSysThreadMonitorWait: return "MW";
        case kSysThreadConditionWait: return "CW";
        default: return "?";
    }
}

// The methods that method trace saw the thread enter and not yet leave, kept under the callstack keyword. A deep one
// shows its newest 50 and its oldest 49. The thread may have been stopped halfway through an entry, with the depth
// raised before the array has grown or the method is stored, so the walk stays inside the array and passes over an
// empty place.
void writeMethodTraceStack(ExecEnv* thread, DumpLineWriter write) {
    constexpr int32_t kNewestShown = 50;
    constexpr int32_t kOldestShown = 49;
    const MethodTraceStack& stack = thread->methodTraceStack;
    if (!stack.methods) return;
    write(thread, "4XMTHREADSTCK", "        %s\n", "Stack trace (In-lined methods may not appear)");
    const int32_t depth = stack.depth < stack.capacity ? stack.depth : stack.capacity - 1;
    for (int32_t position = depth; position > 0; position--) {
        if (position == depth - kNewestShown && position > kOldestShown) {
            write(thread, "4XMTHREADXS  ", "        ( %d entries skipped )\n", position - kOldestShown);
            position = kOldestShown;
        }
        if (const MethodBlock* method = stack.methods[position]) {
            write(thread, "4XMTHREADMETH", "        at %s.%s%s\n", method->clazz->name, method->name, method->signature);
        }
    }
}

void xmDumpThread(ExecEnv* thread, DumpLineWriter write) {
    TRACE_ENTRY(xmDumpThread, thread);
    const JavaThread* object = JavaThread::from(thread->threadObject);
    char name[kNameSize];
    write(thread, "3XMTHREADINFO", "    %s", nameOf(thread, name));
    write(thread, "NULL", " (TID:0x%p", object);
    if (!object->started) write(thread, "NULL", ", not started");
    sys_thread_t* host = thread->hostThread();
    void* nativeId = sysThreadNativeID(host);
    const int state = sysThreadGetStatus(host, nullptr);
    write(thread, "NULL", ", sys_thread_t:0x%p, state:", host);
    write(thread, "NULL", "%s", stateLetters(state));
    if ((state & kSysThreadInterrupted) != 0) write(thread, "NULL", ", intr");
    if (nativeId) write(thread, "NULL", ", native ID:0x%p", nativeId);
    write(thread, "NULL", ")");
    write(thread, "NULL", " prio=%d", object->priority);
    if (thread->exceptionPending && thread->pendingException) {
        char className[256];
        const ClassBlock* clazz = thread->pendingException->methodTable->clazz;
        write(thread, "NULL", ": pending=%s", jvm.cl.clClassName2String(thread, clazz->name, className, sizeof className));
    }
    write(thread, "NULL", "\n");
    if (state == kSysThreadRunnable) writeMethodTraceStack(thread, write);
    TRACE_EXIT(xmDumpThread);
}

struct ThreadDump {
    DumpLineWriter write;
};

// Each of the three parts under its own guard, so that a fault in one lets the next be written.
int xmDumpGuardedThread(sys_thread_t* host, void* argument) {
    ExecEnv* thread = ExecEnv::of(host);
    if (!thread->threadObject) return 0;
    TRACE_ENTRY(xmDumpGuardedThread, thread);
    DumpLineWriter write = static_cast<ThreadDump*>(argument)->write;
    const bool guarded = vmOptions.sigcatchEnabled;
    if (int fault = callCatchingFaults(guarded, [&] { xmDumpThread(thread, write); })) {
        write(thread, "4XMTHREADINFOEX", "**** Exception %d received when dumping thread info.\n", fault);
    }
    if (int fault = callCatchingFaults(guarded, [&] { xePrintStackTrace(thread, 100, write); })) {
        write(thread, "4XMJAVASTCKEX", "**** Exception %d received when dumping Java stack.\n", fault);
    }
    if (int fault = callCatchingFaults(guarded, [&] {
            char name[kNameSize];
            vhDumpNativeStack(host, nameOf(thread, name), reinterpret_cast<VhLineWriter>(write), thread);
        })) {
        write(thread, "4XMNATIVESTCKEX", "**** Exception %d received when dumping native stack.\n", fault);
    }
    TRACE_EXIT(xmDumpGuardedThread);
    return 0;
}

}  // namespace

int xmDumpThreadLine(ExecEnv* target, DumpLineWriter write) {
    TRACE_ENTRY(xmDumpThreadLine, target);
    const bool known = target->threadObject != nullptr;
    if (known) {
        char name[kNameSize];
        write(target, "3XMSYSTHDINFO", "%s (0x%p)", nameOf(target, name), target->hostThread());
    } else {
        write(target, "3XMSYSTHDUNKN", "<unknown thread> (0x%p)", target->hostThread());
    }
    TRACE_EXIT(xmDumpThreadLine, known);
    return known;
}

// A second full dump, begun from a signal while one is written, writes nothing. A fault that ends this one clears the
// mark before it goes on to the caller's guard, or no later dump would list a thread.
int xmDumpThreads(ExecEnv* ee, DumpLineWriter write) {
    TRACE_ENTRY(xmDumpThreads);
    if (loadAcquire(xmData.threadDumpInProgress)) {
        TRACE_EXIT(xmDumpThreads, 0);
        return 0;
    }
    write(ee, "NULL", "\n");
    write(ee, "2XMFULLTHDDUMP", "Full thread dump Heirloom VM (%s, %s):\n", jvm.versionText, sysGetSysInfo()->threadModel);
    storeRelease(xmData.threadDumpInProgress, 1);
    ThreadDump dump{write};
    const int fault = callCatchingFaults(vmOptions.sigcatchEnabled,
                                         [&] { sysThreadEnumerateOver(xmDumpGuardedThread, &dump); });
    storeRelease(xmData.threadDumpInProgress, 0);
    if (fault != 0) sysExceptionResume(fault);
    TRACE_EXIT(xmDumpThreads, 1);
    return 1;
}

void xmDumpThreadDetails(int, int, void*, void*, DumpLineWriter write, const char*, ExecEnv* ee) {
    TRACE_ENTRY(xmDumpThreadDetails);
    write(ee, "NULL", " \n");
    write(ee, "1XMCURTHDINFO", "Current Thread Details\n");
    write(ee, "NULL", "----------------------\n");
    ThreadDump dump{write};
    xmDumpGuardedThread(ee->hostThread(), &dump);
    write(ee, "1XMTHDINFO", "All Thread Details\n");
    write(ee, "NULL", "------------------\n");
    xmDumpThreads(ee, write);
    TRACE_EXIT(xmDumpThreadDetails);
}
