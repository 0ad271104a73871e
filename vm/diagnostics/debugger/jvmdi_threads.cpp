// Threads and thread groups through the debugging interface. They act through the JVM_ exports that the class
// library uses for the same purpose, and read the fields of Thread and ThreadGroup through JNI.

#include <cstring>

#include "engine/opcodes.h"
#include "jvm.h"
#include "java_objects.h"
#include "jvmdi_state.h"
#include "text/text.h"
#include "trace/diagnostics.h"

namespace {

using namespace jvmdi;

// The state word from xmGetThreadStatus is a base value with two flags ORed onto it, so the flags
// must be masked off before the base is compared. For instance, 0x8003 is a condition wait in a
// suspended thread.
constexpr int kHostSuspended = 0x8000;
constexpr int kHostInterrupted = 0x4000;
constexpr int kHostRunnable = 1;
constexpr int kHostMonitorWait = 2;
constexpr int kHostConditionWait = 3;

// Holds the "Thread queue lock" for a scope.
class [[nodiscard]] ThreadQueueLock : NonCopyable {
public:
    // The current ExecEnv is used without a test, so a caller has to make sure that the thread is
    // attached before it opens the scope. The host thread is kept so that the exit is made for the
    // same thread as the entry.
    ThreadQueueLock() : self_(eeGetCurrentExecEnv()->hostThread()) { sysMonitorEnterDebug(self_, systemMonitors.threadQueue); }
    ~ThreadQueueLock() { sysMonitorExit(self_, systemMonitors.threadQueue); }

private:
    sys_thread_t* self_;
};

// For attached threads: the operations test `caller()` themselves before they use this.
JNIEnv* callerEnv() { return jniEnvOf(caller()); }

// Null when the object has no live thread. Such a null cannot equal the caller's own host thread,
// which lets the comparison in `suspend` do without a separate test.
sys_thread_t* jvmdiThreadHostBlock(Object* thread) {
    ExecEnv* ee = execEnvOf(thread);
    return ee ? ee->hostThread() : nullptr;
}

// The answer is a snapshot. Callers hold the thread queue lock or all the global locks around it,
// so that what they decide from the state still fits when they act on it.
int hostState(ExecEnv* target) {
    int state = 0;
    sys_mon_t* awaited = nullptr;
    jvm.xm.xmGetThreadStatus(target, &state, &awaited);
    return state;
}

jint jvmdiThreadStatusFromHost(const ExecEnv* target, int state) {
    const int base = state & ~(kHostSuspended | kHostInterrupted);
    // A suspended thread with no base state counts as running, since suspension is reported
    // separately. So 0x8000, 0xC000 and 0x8001 all answer RUNNING, while 0x8003 goes on to the
    // waits below. 0x4000 alone has base 0 and ends as UNKNOWN.
    if ((state & ~kHostInterrupted) == kHostSuspended || base == kHostRunnable) return JVMDI_THREAD_STATUS_RUNNING;
    if (base == kHostMonitorWait) return target->sleeping ? JVMDI_THREAD_STATUS_SLEEPING : JVMDI_THREAD_STATUS_WAIT;
    if (base == kHostConditionWait) {
        // The host sees one kind of condition wait where the interface has three, so the flags of
        // the ExecEnv decide: a sleeper first, then a thread that waits to enter a flat lock, and
        // what remains is a plain wait.
        if (target->sleeping) return JVMDI_THREAD_STATUS_SLEEPING;
        return target->waitingForFlatLock ? JVMDI_THREAD_STATUS_MONITOR : JVMDI_THREAD_STATUS_WAIT;
    }
    return JVMDI_THREAD_STATUS_UNKNOWN;
}

// Standing on a breakpoint: the newest frame with a method runs bytecode whose instruction at its pc is patched.
bool isAtBreakpoint(ExecEnv* target) {
    FrameIterator frame;
    for (jvm.xe.xeFrameFirst(target, &frame); jvm.xe.xeFrameValid(&frame); jvm.xe.xeFrameNext(&frame)) {
        const MethodBlock* method = jvm.xe.xeFrameMethod(&frame);
        // Frames without a method are passed over. The first one with a method settles the answer,
        // so older frames are not examined.
        if (!method) continue;
        const uint8_t* pc = jvm.xe.xeFramePC(&frame);
        // A native method has no bytecode to compare, and the pc is tested before it is read. The
        // comparison works because a breakpoint is set by overwriting the opcode in the method's
        // code.
        return !method->isNative() && pc && *pc == opcodeByte(Opcode::breakpoint);
    }
    return false;
}

jint jvmdiSuspendStatus(ExecEnv* target, int state) {
    const bool suspended = (state & kHostSuspended) != 0;
    jint status = suspended ? JVMDI_SUSPEND_STATUS_SUSPENDED : 0;
    // The stack is walked only when it cannot change underneath: the target is suspended or is the
    // caller itself. For another thread that is running, the BREAK bit is left out even if it
    // happens to stand on a breakpoint.
    if ((suspended || target == caller()) && isAtBreakpoint(target)) status |= JVMDI_SUSPEND_STATUS_BREAK;
    return status;
}

jvmdiError JNICALL GetThreadStatus(jthread thread, jint* status, jint* suspended) {
    TRACE(jvmdiGetThreadStatus, thread);
    if (const jvmdiError error = checkMode(); error != JVMDI_ERROR_NONE) return error;
    if (!caller()) return JVMDI_ERROR_UNATTACHED_THREAD;
    if (!status || !suspended) return JVMDI_ERROR_NULL_POINTER;
    // Held to the end of the operation, so that the lookup of the thread, its host state and the
    // walk of its stack are made under one hold of the queue.
    const ThreadQueueLock lock;
    Object* object = threadObjectOf(thread);
    *suspended = 0;
    // No thread object is not an error here: the agent gets UNKNOWN, with the suspend status
    // already set to 0.
    if (!object) {
        *status = JVMDI_THREAD_STATUS_UNKNOWN;
        return JVMDI_ERROR_NONE;
    }
    // The object is checked for validity before its ExecEnv is looked up, so a stale one is not
    // followed. Both an invalid object and one without a live thread come out as ZOMBIE.
    ExecEnv* target = jvm.st.stIsValidObject(caller(), object) ? execEnvOf(object) : nullptr;
    if (!target) {
        *status = JVMDI_THREAD_STATUS_ZOMBIE;
        return JVMDI_ERROR_NONE;
    }
    const int state = hostState(target);
    *status = jvmdiThreadStatusFromHost(target, state);
    *suspended = jvmdiSuspendStatus(target, state);
    return JVMDI_ERROR_NONE;
}

// The host lists a thread that is being created before the machine's thread queue knows of it, so the list can
// grow between the count and the collection: those that came after the count are left out.
struct ThreadCollector {
    ExecEnv* ee;
    int32_t count;
    jthread* threads;
    int32_t capacity;
    bool failed;
};

int jvmdiCountThread(sys_thread_t* thread, void* argument) {
    TRACE(jvmdiCountThread, thread);
    static_cast<ThreadCollector*>(argument)->count++;
    return 0;
}

int jvmdiCollectThread(sys_thread_t* thread, void* argument) {
    TRACE(jvmdiCollectThread, thread);
    auto* collector = static_cast<ThreadCollector*>(argument);
    Object* object = ExecEnv::of(thread)->threadObject;
    // A host thread with no Thread object was counted but yields nothing, so the final count can
    // be lower than the capacity: 10 counted with one such thread gives 9 entries.
    if (!object || collector->count == collector->capacity) return 0;
    // The walk has stopped the world, so the reference is made below JNI: the checked table, which a thread's
    // JNIEnv has under -Xcheck:jni, refuses every call while all threads are suspended.
    jobject global = jvm.ci.ciNewGlobalRef(collector->ee, object);
    if (!global) {
        collector->failed = true;
        return 1;
    }
    collector->threads[collector->count++] = global;
    return 0;
}

jvmdiError JNICALL GetAllThreads(jint* count, jthread** threads) {
    TRACE_CALL(jvmdiGetAllThreads);
    if (const jvmdiError error = checkMode(); error != JVMDI_ERROR_NONE) return error;
    if (!count) return JVMDI_ERROR_NULL_POINTER;
    ExecEnv* ee = caller();
    if (!ee) return JVMDI_ERROR_UNATTACHED_THREAD;
    // Tested apart from `count`, so that the agent's count can be set to 0 before the error is
    // answered.
    if (!threads) {
        *count = 0;
        return JVMDI_ERROR_NULL_POINTER;
    }
    // Taken before the first walk and held through the second, which keeps the counted total close
    // to what the collection meets.
    const ThreadQueueLock lock;
    ThreadCollector collector{ee, 0, nullptr, 0, false};
    jvm.xm.xmEnumerateThreads(ee, jvmdiCountThread, &collector);
    void* array = nullptr;
    if (const jvmdiError error = allocate(int64_t{collector.count} * sizeof(jthread), &array); error != 0) {
        *count = 0;
        return error;
    }
    // The right-hand side is built in full before it is assigned, so `collector.count` there is
    // still the total of the first walk. It becomes the capacity, and counting restarts at 0.
    collector = {ee, 0, static_cast<jthread*>(array), collector.count, false};
    jvm.xm.xmEnumerateThreads(ee, jvmdiCollectThread, &collector);
    *threads = collector.threads;
    *count = collector.count;
    return collector.failed ? JVMDI_ERROR_OUT_OF_MEMORY : JVMDI_ERROR_NONE;
}

// Suspending another thread runs inside the machine's global locks, so it never stops holding one of them.
jvmdiError suspend(ExecEnv* ee, jthread thread) {
    Object* object = threadObjectOf(thread);
    // A thread that suspends itself must do so before the global locks are taken; otherwise it
    // would stop while holding them, and the threads that need them, including one that might
    // resume it, would block.
    if (jvmdiThreadHostBlock(object) == ee->hostThread()) {
        JVM_SuspendThread(jniEnvOf(ee), thread);
        return JVMDI_ERROR_NONE;
    }
    jvm.st.stAcquireAllLocks(ee);
    jvmdiError result = JVMDI_ERROR_NONE;
    // The ExecEnv is looked up again inside the locks, since the target may have ended after the
    // comparison above. The result is kept in a variable instead of being returned at once, so
    // that each branch reaches the release of the locks.
    ExecEnv* target = execEnvOf(object);
    if (!target) {
        result = JVMDI_ERROR_INVALID_THREAD;
    } else if ((hostState(target) & kHostSuspended) != 0) {
        result = JVMDI_ERROR_THREAD_SUSPENDED;
    } else {
        JVM_SuspendThread(jniEnvOf(ee), thread);
    }
    jvm.st.stReleaseAllLocks(ee);
    return result;
}

jvmdiError resume(ExecEnv* ee, jthread thread) {
    // The test for suspension and the resumption are made under one hold of the lock, so two agent
    // threads that resume the same target through here cannot both find it suspended.
    const ThreadQueueLock lock;
    ExecEnv* target = execEnvOf(threadObjectOf(thread));
    if (!target) return JVMDI_ERROR_INVALID_THREAD;
    if ((hostState(target) & kHostSuspended) == 0) return JVMDI_ERROR_THREAD_NOT_SUSPENDED;
    JVM_ResumeThread(jniEnvOf(ee), thread);
    return JVMDI_ERROR_NONE;
}

jvmdiError JNICALL SuspendThread(jthread thread) {
    TRACE(jvmdiSuspendThread, thread);
    if (const jvmdiError error = checkMode(); error != JVMDI_ERROR_NONE) return error;
    // `suspend` runs on the reference itself and is also called from the list operation, so each
    // entry tests for a missing thread object before calling it.
    if (!threadObjectOf(thread)) return JVMDI_ERROR_INVALID_THREAD;
    ExecEnv* ee = caller();
    return ee ? suspend(ee, thread) : JVMDI_ERROR_UNATTACHED_THREAD;
}

jvmdiError JNICALL ResumeThread(jthread thread) {
    TRACE(jvmdiResumeThread, thread);
    if (const jvmdiError error = checkMode(); error != JVMDI_ERROR_NONE) return error;
    if (!threadObjectOf(thread)) return JVMDI_ERROR_INVALID_THREAD;
    ExecEnv* ee = caller();
    return ee ? resume(ee, thread) : JVMDI_ERROR_UNATTACHED_THREAD;
}

// A negative count touches nothing and is refused as an argument of no thread.
jvmdiError forEachOfList(jint count, jthread* threads, jvmdiError* results, jvmdiError (*operation)(ExecEnv*, jthread)) {
    if (const jvmdiError error = checkMode(); error != JVMDI_ERROR_NONE) return error;
    ExecEnv* ee = caller();
    if (!ee) return JVMDI_ERROR_UNATTACHED_THREAD;
    if (!threads || !results) return JVMDI_ERROR_NULL_POINTER;
    if (count < 0) return JVMDI_ERROR_INVALID_THREAD;
    jvmdiError last = JVMDI_ERROR_NONE;
    for (jint i = 0; i < count; i++) {
        // The list is handled in order and the call ends at the first entry without a thread
        // object. For {A, null, B}, A is operated on and results[0] is set, then INVALID_THREAD is
        // answered with B and its result untouched.
        if (!threadObjectOf(threads[i])) return JVMDI_ERROR_INVALID_THREAD;
        last = results[i] = operation(ee, threads[i]);
    }
    // This is the outcome of the last entry alone; failures of earlier ones are found in
    // `results`. A count of 0 answers NONE.
    return last;
}

jvmdiError JNICALL SuspendThreadList(jint count, jthread* threads, jvmdiError* results) {
    TRACE(jvmdiSuspendThread, count);
    return forEachOfList(count, threads, results, suspend);
}

jvmdiError JNICALL ResumeThreadList(jint count, jthread* threads, jvmdiError* results) {
    TRACE(jvmdiResumeThread, count);
    return forEachOfList(count, threads, results, resume);
}

jvmdiError JNICALL StopThread(jthread thread, jobject exception) {
    TRACE(jvmdiStopThread, thread);
    if (const jvmdiError error = checkMode(); error != JVMDI_ERROR_NONE) return error;
    if (!threadObjectOf(thread)) return JVMDI_ERROR_INVALID_THREAD;
    if (!caller()) return JVMDI_ERROR_UNATTACHED_THREAD;
    JVM_StopThread(callerEnv(), thread, exception);
    return JVMDI_ERROR_NONE;
}

jvmdiError JNICALL InterruptThread(jthread thread) {
    TRACE(jvmdiInterruptThread, thread);
    if (const jvmdiError error = checkMode(); error != JVMDI_ERROR_NONE) return error;
    if (!threadObjectOf(thread)) return JVMDI_ERROR_INVALID_THREAD;
    if (!caller()) return JVMDI_ERROR_UNATTACHED_THREAD;
    JVM_Interrupt(callerEnv(), thread);
    return JVMDI_ERROR_NONE;
}

jfieldID jvmdiGetFieldIDChecked(JNIEnv* env, jclass clazz, const char* name, const char* signature) {
    TRACE_CALL(jvmdiGetFieldIDChecked, name);
    jfieldID field = env->GetFieldID(clazz, name, signature);
    // The names passed here are fixed fields of the class library, so a miss means that the
    // library does not match this machine. The exception is printed first, because FatalError ends
    // the process and does not return. Callers can therefore use the ID without testing it.
    if (env->ExceptionCheck()) {
        env->ExceptionDescribe();
        env->FatalError("internal error in JVMDI");
    }
    return field;
}

// The order of the members is the order of the initialiser in `threadFields`. They share one type,
// so a swapped pair would compile and then read the wrong field. The same holds for GroupFields
// and `groupFields`.
struct ThreadFields {
    jfieldID name, priority, daemon, group, contextClassLoader;
};
struct GroupFields {
    jfieldID parent, name, maxPriority, daemon, threadCount, threads, groupCount, groups;
};

const ThreadFields& threadFields(JNIEnv* env, jobject thread) {
    static ThreadFields fields;
    // The static starts out zeroed, and a null `name` means that the IDs have not been looked up
    // yet. The IDs are kept from the first call on, since a field ID stays valid while its class
    // is loaded.
    if (!fields.name) {
        jclass clazz = env->GetObjectClass(thread);
        auto field = [&](const char* name, const char* signature) {
            return jvmdiGetFieldIDChecked(env, clazz, name, signature);
        };
        fields = {field("name", "[C"), field("priority", "I"), field("daemon", "Z"),
                  field("group", "Ljava/lang/ThreadGroup;"), field("contextClassLoader", "Ljava/lang/ClassLoader;")};
    }
    return fields;
}

const GroupFields& groupFields(JNIEnv* env, jobject group) {
    static GroupFields fields;
    // This tests the ID of the field, not its value, so a root group whose parent is null fills
    // the cache like any other group.
    if (!fields.parent) {
        jclass clazz = env->GetObjectClass(group);
        auto field = [&](const char* name, const char* signature) {
            return jvmdiGetFieldIDChecked(env, clazz, name, signature);
        };
        fields = {field("parent", "Ljava/lang/ThreadGroup;"), field("name", "Ljava/lang/String;"),
                  field("maxPriority", "I"), field("daemon", "Z"), field("nthreads", "I"),
                  field("threads", "[Ljava/lang/Thread;"), field("ngroups", "I"),
                  field("groups", "[Ljava/lang/ThreadGroup;")};
    }
    return fields;
}

// A global reference in place of the local one, which is freed: a debug thread that never returns to Java keeps every
// local reference that the interface leaves it, until its table is full.
jobject globalInPlaceOf(JNIEnv* env, jobject local) {
    // A null field, such as the parent of the root group, passes through as null. Null also comes
    // back when the global reference cannot be made.
    if (!local) return nullptr;
    jobject global = env->NewGlobalRef(local);
    env->DeleteLocalRef(local);
    return global;
}

jvmdiError nameOfChars(JNIEnv* env, jcharArray chars, char** result) {
    // An empty name is still an allocated copy, so the agent can release the result in the same
    // way whatever the thread is called.
    if (!chars) return copyText("", result);
    const jsize length = env->GetArrayLength(chars);
    jchar* characters = env->GetCharArrayElements(chars, nullptr);
    if (!characters) return JVMDI_ERROR_OUT_OF_MEMORY;
    ExecEnv* ee = eeGetFromJNIEnv(env);
    const size_t bytes = jvm.dc.dcUnicode2UTFLength(ee, characters, length);
    void* name = nullptr;
    // One byte more than the encoded length is allocated, for the terminator. The characters 'a'
    // and 'é' encode to 3 bytes, so 4 are asked for.
    const jvmdiError error = allocate(static_cast<jlong>(bytes) + 1, &name);
    if (error == JVMDI_ERROR_NONE) {
        jvm.dc.dcUnicode2UTF(ee, characters, length, static_cast<char*>(name), bytes);
        *result = static_cast<char*>(name);
    }
    // Reached after a failed allocation as well. The characters were only read, so JNI_ABORT frees
    // them without copying anything back into the thread's name.
    env->ReleaseCharArrayElements(chars, characters, JNI_ABORT);
    return error;
}

jvmdiError JNICALL GetThreadInfo(jthread thread, JVMDI_thread_info* info) {
    TRACE(jvmdiGetThreadInfo, thread);
    if (const jvmdiError error = checkMode(); error != JVMDI_ERROR_NONE) return error;
    if (!threadObjectOf(thread)) return JVMDI_ERROR_INVALID_THREAD;
    if (!info) return JVMDI_ERROR_NULL_POINTER;
    if (!caller()) return JVMDI_ERROR_UNATTACHED_THREAD;
    JNIEnv* env = callerEnv();
    const ThreadFields& fields = threadFields(env, thread);
    info->priority = env->GetIntField(thread, fields.priority);
    info->is_daemon = env->GetBooleanField(thread, fields.daemon);
    // The agent receives global references and owns them: they stay valid after the call and on
    // other threads until it deletes them.
    info->thread_group = globalInPlaceOf(env, env->GetObjectField(thread, fields.group));
    info->context_class_loader = globalInPlaceOf(env, env->GetObjectField(thread, fields.contextClassLoader));
    auto name = static_cast<jcharArray>(env->GetObjectField(thread, fields.name));
    const jvmdiError error = nameOfChars(env, name, &info->name);
    // Freed by hand for the reason given at `globalInPlaceOf`: on a debug thread that stays in
    // native code, no return to Java would do it.
    if (name) env->DeleteLocalRef(name);
    return error;
}

// The first `count` entries of `monitors` are global references and belong to the collector until
// they are handed to the agent. The visitor returns nothing and so cannot end the walk, which is
// why `error` is kept here and makes the remaining visits do nothing.
struct OwnedMonitorCollector {
    ExecEnv* ee;
    jvmdiError error;
    int32_t count;
    int32_t capacity;
    jobject* monitors;
};

void jvmdiCollectOwnedMonitor(Object* object, int32_t, void* argument) {
    TRACE(jvmdiCollectOwnedMonitor, object);
    auto* collector = static_cast<OwnedMonitorCollector*>(argument);
    if (collector->error != JVMDI_ERROR_NONE || !object) return;
    // The array doubles when it is full: 4, 8, 16. The capacity must start above 0 for this to
    // grow at all. Growth is allocate, copy and free, because the memory may come from the agent's
    // hooks, which offer no resizing. When it fails, the old array stays in place for the
    // clean-up.
    if (collector->count == collector->capacity) {
        void* grown = nullptr;
        if (allocate(int64_t{2} * collector->count * sizeof(jobject), &grown) != JVMDI_ERROR_NONE) {
            collector->error = JVMDI_ERROR_OUT_OF_MEMORY;
            return;
        }
        std::memcpy(grown, collector->monitors, collector->count * sizeof(jobject));
        deallocate(collector->monitors);
        collector->monitors = static_cast<jobject*>(grown);
        collector->capacity = 2 * collector->count;
    }
    // The walk has stopped the world, so the reference is made below JNI: the checked table, which a thread's
    // JNIEnv has under -Xcheck:jni, refuses every call while all threads are suspended.
    jobject global = jvm.ci.ciNewGlobalRef(collector->ee, object);
    if (!global) {
        collector->error = JVMDI_ERROR_OUT_OF_MEMORY;
        return;
    }
    collector->monitors[collector->count++] = global;
}

// The walk of the heap holds the world's locks, Reference.lock among them, so a thread that asks about itself sees
// the walk's own locks too. Its locks cannot change while it asks: what it still holds after the walk is what it held
// before, and a lock that it held already stays held when the walk gives its own entry back.
void dropLocksOfTheWalk(OwnedMonitorCollector& collector) {
    // The list is compacted in place: `kept` is at most `i`, so a write cannot overtake the reads.
    // Of the entries {A, L, B}, where L was held by the walk alone, A and B move to slots 0 and 1,
    // and the count becomes 2.
    int32_t kept = 0;
    for (int32_t i = 0; i < collector.count; i++) {
        jobject monitor = collector.monitors[i];
        ObjectLockInfo lock{};
        jvm.lk.lkGetObjectLockInfo(collector.ee, objectOf(monitor), &lock);
        if (lock.owner == collector.ee->lockIdent) {
            collector.monitors[kept++] = monitor;
        } else {
            // The walk is over and the world runs again, so JNI can be used here, unlike in the
            // collecting visitor.
            jniEnvOf(collector.ee)->DeleteGlobalRef(monitor);
        }
    }
    collector.count = kept;
}

jvmdiError JNICALL GetOwnedMonitorInfo(jthread thread, JVMDI_owned_monitor_info* info) {
    TRACE_CALL(jvmdiGetOwnedMonitorInfo, thread);
    if (const jvmdiError error = checkMode(); error != JVMDI_ERROR_NONE) return error;
    Object* object = threadObjectOf(thread);
    if (!object) return JVMDI_ERROR_INVALID_THREAD;
    ExecEnv* ee = caller();
    if (!ee) return JVMDI_ERROR_UNATTACHED_THREAD;
    if (!info) return JVMDI_ERROR_NULL_POINTER;
    *info = {0, nullptr};
    sys_thread_t* target = jvmdiThreadHostBlock(object);
    if (!target) return JVMDI_ERROR_INVALID_THREAD;
    // The capacity given here has to agree with the four slots allocated just below, since the
    // visitor trusts it as the bound of its writes.
    OwnedMonitorCollector collector{ee, JVMDI_ERROR_NONE, 0, 4, nullptr};
    void* array = nullptr;
    if (allocate(4 * sizeof(jobject), &array) != JVMDI_ERROR_NONE) return JVMDI_ERROR_OUT_OF_MEMORY;
    collector.monitors = static_cast<jobject*>(array);
    jvm.lk.lkGetOwnedMonitors(ee, target, jvmdiCollectOwnedMonitor, &collector);
    // This stands before the test of the error because it lowers the count: the clean-up that
    // follows then deletes just the references that are still in the list, and none twice.
    if (target == ee->hostThread()) dropLocksOfTheWalk(collector);
    if (collector.error != JVMDI_ERROR_NONE) {
        jvmdiDeleteGlobalRefs(ee, collector.monitors, collector.count);
        deallocate(collector.monitors);
        return JVMDI_ERROR_OUT_OF_MEMORY;
    }
    *info = {collector.count, collector.monitors};
    return JVMDI_ERROR_NONE;
}

jvmdiError JNICALL GetCurrentContendedMonitor(jthread thread, jobject* monitor) {
    TRACE_CALL(jvmdiGetCurrentContendedMonitor, thread);
    if (const jvmdiError error = checkMode(); error != JVMDI_ERROR_NONE) return error;
    if (!monitor) return JVMDI_ERROR_NULL_POINTER;
    ExecEnv* ee = caller();
    if (!ee) return JVMDI_ERROR_UNATTACHED_THREAD;
    Object* object = threadObjectOf(thread);
    if (!object) return JVMDI_ERROR_INVALID_THREAD;
    *monitor = nullptr;
    ExecEnv* target = execEnvOf(object);
    // A thread that is not live waits for nothing: the answer is success with the null stored
    // above.
    if (!target) return JVMDI_ERROR_NONE;
    int state = 0;
    sys_mon_t* awaited = nullptr;
    {
        // The inner scope gives the queue lock back before the monitor's object is looked up and a
        // reference is made, so neither runs under it.
        const ThreadQueueLock lock;
        jvm.xm.xmGetThreadStatus(target, &state, &awaited);
    }
    // What a running thread waits for could change before the agent reads it, so the answer is
    // given for suspended threads only. A caller that asks about itself is running and gets this
    // error too.
    if ((state & kHostSuspended) == 0) return JVMDI_ERROR_THREAD_NOT_SUSPENDED;
    if (!awaited) return JVMDI_ERROR_NONE;
    Object* locked = jvm.lk.lkGetMonitorObject(ee, awaited);
    // A thread can wait on a host monitor that belongs to no Java object. The agent then sees null
    // without an error, as when the thread waits for nothing.
    if (!locked) return JVMDI_ERROR_NONE;
    *monitor = globalRef(ee, locked);
    return *monitor ? JVMDI_ERROR_NONE : JVMDI_ERROR_OUT_OF_MEMORY;
}

void jvmdiDebugThreadStart(Object* thread) {
    // This runs on the new thread, which is given nothing but its Thread object, so the agent's
    // function and argument are fetched from the record. A record made merely to enable events has
    // no start function and is passed over.
    const JvmdiThreadRecord* record = jvmdiFindThreadRecord(thread);
    if (record && record->start) record->start(record->startArgument);
}

jvmdiError JNICALL RunDebugThread(jthread thread, JVMDI_StartFunction start, void* argument, int priority) {
    TRACE_CALL(jvmdiRunDebugThread, thread, priority);
    if (const jvmdiError error = checkMode(); error != JVMDI_ERROR_NONE) return error;
    if (!start) return JVMDI_ERROR_NULL_POINTER;
    Object* object = threadObjectOf(thread);
    // A link that is already set marks a thread that has been started, and a Thread object cannot
    // be run a second time.
    if (!object || JavaThread::from(object)->link.get()) return JVMDI_ERROR_INVALID_THREAD;
    if (priority < JVMDI_THREAD_MIN_PRIORITY || priority > JVMDI_THREAD_MAX_PRIORITY) return JVMDI_ERROR_INVALID_PRIORITY;
    ExecEnv* ee = caller();
    if (!ee) return JVMDI_ERROR_UNATTACHED_THREAD;
    JvmdiThreadRecord* record = jvmdiCreateThreadRecord(ee, object);
    if (!record) return JVMDI_ERROR_OUT_OF_MEMORY;
    // The start function and its argument must be in the record before xmCreateThread, because the
    // new thread may look them up at once, before that call returns here.
    record->start = start;
    record->startArgument = argument;
    // As a daemon, the debug thread does not keep the machine alive once the program's own threads
    // have ended.
    JavaThread::from(object)->daemon = 1;
    if (jvm.xm.xmCreateThread(ee, object, 0, priority, jvmdiDebugThreadStart, 0) == 1) return JVMDI_ERROR_NONE;
    // The thread never starts, so no THREAD_END will remove its record.
    jvmdiRemoveThreadRecord(ee, object);
    return JVMDI_ERROR_OUT_OF_MEMORY;
}

jvmdiError JNICALL GetTopThreadGroups(jint* count, jthreadGroup** groups) {
    TRACE_CALL(jvmdiGetTopThreadGroups);
    if (const jvmdiError error = checkMode(); error != JVMDI_ERROR_NONE) return error;
    if (!count || !groups) return JVMDI_ERROR_NULL_POINTER;
    ExecEnv* ee = caller();
    if (!ee) return JVMDI_ERROR_UNATTACHED_THREAD;
    void* array = nullptr;
    if (const jvmdiError error = allocate(sizeof(jthreadGroup), &array); error != JVMDI_ERROR_NONE) return error;
    auto* result = static_cast<jthreadGroup*>(array);
    // The system group is the root of the tree of groups, so the array has one entry. Both the
    // array and the reference in it pass to the agent.
    result[0] = globalRef(ee, jvm.xm.xmGetSystemThreadGroup(ee));
    if (!result[0]) {
        deallocate(array);
        return JVMDI_ERROR_OUT_OF_MEMORY;
    }
    *count = 1;
    *groups = result;
    return JVMDI_ERROR_NONE;
}

jvmdiError JNICALL GetThreadGroupInfo(jthreadGroup group, JVMDI_thread_group_info* info) {
    TRACE(jvmdiGetThreadGroupInfo, group);
    if (const jvmdiError error = checkMode(); error != JVMDI_ERROR_NONE) return error;
    if (!objectOf(group)) return JVMDI_ERROR_INVALID_THREAD_GROUP;
    if (!info) return JVMDI_ERROR_NULL_POINTER;
    if (!caller()) return JVMDI_ERROR_UNATTACHED_THREAD;
    JNIEnv* env = callerEnv();
    const GroupFields& fields = groupFields(env, group);
    info->parent = globalInPlaceOf(env, env->GetObjectField(group, fields.parent));
    info->max_priority = env->GetIntField(group, fields.maxPriority);
    info->is_daemon = env->GetBooleanField(group, fields.daemon);
    auto name = static_cast<jstring>(env->GetObjectField(group, fields.name));
    // Answered with an allocated empty text, so the agent frees the name in the same way for each
    // group.
    if (!name) return copyText("", &info->name);
    const char* text = env->GetStringUTFChars(name, nullptr);
    // The characters belong to JNI and are given back on the next line, so the agent needs a copy
    // from the interface's own allocator.
    const jvmdiError error = text ? copyText(text, &info->name) : JVMDI_ERROR_OUT_OF_MEMORY;
    if (text) env->ReleaseStringUTFChars(name, text);
    env->DeleteLocalRef(name);
    return error;
}

// `count` is the number of entries in use as the group records it, not the length of the array,
// which can have spare null slots at its end. A count of 0 with a null array succeeds.
jvmdiError jvmdiCopyRefArray(ExecEnv* ee, jint count, jobject** result, jobjectArray array) {
    TRACE_CALL(jvmdiCopyRefArray, count);
    JNIEnv* env = jniEnvOf(ee);
    void* memory = nullptr;
    if (const jvmdiError error = allocate(int64_t{count} * sizeof(jobject), &memory); error != JVMDI_ERROR_NONE) {
        return error;
    }
    auto* copies = static_cast<jobject*>(memory);
    for (jint i = 0; i < count; i++) {
        jobject element = array ? env->GetObjectArrayElement(array, i) : nullptr;
        copies[i] = element ? env->NewGlobalRef(element) : nullptr;
        if (element) env->DeleteLocalRef(element);
        // An empty slot within the count is treated like a reference that could not be made. The
        // slots before `i` are filled, so exactly `i` references are deleted before the array is
        // freed.
        if (!copies[i]) {
            jvmdiDeleteGlobalRefs(ee, copies, i);
            deallocate(copies);
            return JVMDI_ERROR_OUT_OF_MEMORY;
        }
    }
    *result = copies;
    return JVMDI_ERROR_NONE;
}

jvmdiError JNICALL GetThreadGroupChildren(jthreadGroup group, jint* threadCount, jthread** threads,
                                          jint* groupCount, jthreadGroup** groups) {
    TRACE_CALL(jvmdiGetThreadGroupChildren, group);
    if (const jvmdiError error = checkMode(); error != JVMDI_ERROR_NONE) return error;
    if (!objectOf(group)) return JVMDI_ERROR_INVALID_THREAD_GROUP;
    if (!threadCount || !threads || !groupCount || !groups) return JVMDI_ERROR_NULL_POINTER;
    ExecEnv* ee = caller();
    if (!ee) return JVMDI_ERROR_UNATTACHED_THREAD;
    JNIEnv* env = jniEnvOf(ee);
    const GroupFields& fields = groupFields(env, group);
    const jint threadsHeld = env->GetIntField(group, fields.threadCount);
    const jint groupsHeld = env->GetIntField(group, fields.groupCount);
    auto threadArray = static_cast<jobjectArray>(env->GetObjectField(group, fields.threads));
    auto groupArray = static_cast<jobjectArray>(env->GetObjectField(group, fields.groups));
    jobject* threadCopies = nullptr;
    if (const jvmdiError error = jvmdiCopyRefArray(ee, threadsHeld, &threadCopies, threadArray); error != 0) {
        return error;
    }
    jobject* groupCopies = nullptr;
    if (const jvmdiError error = jvmdiCopyRefArray(ee, groupsHeld, &groupCopies, groupArray); error != 0) {
        // The copies of the threads are complete by now and must be undone as a whole. The agent's
        // four results are written after both copies have succeeded, so a failure leaves them as
        // they were.
        jvmdiDeleteGlobalRefs(ee, threadCopies, threadsHeld);
        deallocate(threadCopies);
        return error;
    }
    *threads = threadCopies;
    *groups = groupCopies;
    *threadCount = threadsHeld;
    *groupCount = groupsHeld;
    return JVMDI_ERROR_NONE;
}

}  // namespace

namespace jvmdi {

// The list operations share `forEachOfList`, and with it `suspend` and `resume`, with the single
// ones, so a change to either helper shows in two slots of the table.
void fillThreadSlots(JVMDI_Interface_1& table) {
    table.GetThreadStatus = GetThreadStatus;
    table.GetAllThreads = GetAllThreads;
    table.SuspendThread = SuspendThread;
    table.SuspendThreadList = SuspendThreadList;
    table.ResumeThread = ResumeThread;
    table.ResumeThreadList = ResumeThreadList;
    table.StopThread = StopThread;
    table.InterruptThread = InterruptThread;
    table.GetThreadInfo = GetThreadInfo;
    table.GetOwnedMonitorInfo = GetOwnedMonitorInfo;
    table.GetCurrentContendedMonitor = GetCurrentContendedMonitor;
    table.RunDebugThread = RunDebugThread;
    table.GetTopThreadGroups = GetTopThreadGroups;
    table.GetThreadGroupInfo = GetThreadGroupInfo;
    table.GetThreadGroupChildren = GetThreadGroupChildren;
}

}  // namespace jvmdi
