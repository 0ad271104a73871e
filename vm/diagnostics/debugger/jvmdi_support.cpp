// Raw monitors for the agent's own use, the allocator that every result comes from, the lists of loaded classes,
// the operations that this machine does not implement, the version and the capabilities.

#include "classes/class_context.h"
#include "jvmdi_state.h"
#include "trace/diagnostics.h"

namespace jvmdi {

namespace {

// Both hooks stay null until SetAllocationHooks stores them, and each is looked at afresh on every
// call. A block is therefore returned through whichever hook is set when it is freed, not the one
// that was set when it was made.
JVMDI_AllocHook jvmdiAllocHook;
JVMDI_DeallocHook jvmdiDeallocHook;

constexpr jint kVersion = JVMDI_VERSION_1_4;

// The handle the agent holds is the address of the host monitor itself, with no wrapper around it,
// so the cast is the whole conversion. CreateRawMonitor hands out that same address.
sys_mon_t* hostMonitorOf(JVMDI_RawMonitor monitor) { return reinterpret_cast<sys_mon_t*>(monitor); }

// Shared by the enter, exit, wait and notify operations. After it answers NONE the current ExecEnv
// exists, which those operations rely on when they fetch the host thread. Of the handle it learns
// just that it is not null.
jvmdiError checkMonitorCall(JVMDI_RawMonitor monitor) {
    if (const jvmdiError error = checkMode(); error != JVMDI_ERROR_NONE) return error;
    if (!caller()) return JVMDI_ERROR_UNATTACHED_THREAD;
    return monitor ? JVMDI_ERROR_NONE : JVMDI_ERROR_NULL_POINTER;
}

jvmdiError JNICALL CreateRawMonitor(char* name, JVMDI_RawMonitor* monitor) {
    TRACE_FUNCTION(jvmdiCreateRawMonitor, name);
    if (const jvmdiError error = checkMode(); error != JVMDI_ERROR_NONE) return traced(error);
    ExecEnv* ee = caller();
    if (!ee) return traced(JVMDI_ERROR_UNATTACHED_THREAD);
    if (!name || !monitor) return traced(JVMDI_ERROR_NULL_POINTER);
    JNIEnv* env = jniEnvOf(ee);
    jthrowable pending = env->ExceptionOccurred();
    void* block = nullptr;
    // The host decides how large a monitor is, so its size is asked for at run time. The block
    // comes from the agent's allocation hook when one is set, which is why every way of giving it
    // up goes through `deallocate`.
    if (const jvmdiError error = allocate(static_cast<jlong>(sysMonitorSizeof()), &block); error != 0) {
        return traced(error);
    }
    jvm.lk.lkInitRegisteredMonitor(ee, static_cast<sys_mon_t*>(block), name);
    jvmdiError result = JVMDI_ERROR_NONE;
    if (env->ExceptionCheck()) {
        deallocate(block);
        result = JVMDI_ERROR_OUT_OF_MEMORY;
    } else {
        *monitor = static_cast<JVMDI_RawMonitor>(block);
    }
    if (pending) {
        env->Throw(pending);
    } else {
        // With nothing pending on entry, an exception that the registration raised is dropped
        // here: the agent learns of the failure from the error code, and its thread goes on with
        // no exception set.
        env->ExceptionClear();
    }
    return traced(result);
}

jvmdiError JNICALL DestroyRawMonitor(JVMDI_RawMonitor monitor) {
    TRACE_FUNCTION(jvmdiDestroyRawMonitor, monitor);
    if (const jvmdiError error = checkMode(); error != JVMDI_ERROR_NONE) return traced(error);
    if (!monitor) return traced(JVMDI_ERROR_NULL_POINTER);
    // The order matters: the monitor leaves the registry first, so that the registry does not keep
    // the address of a destroyed monitor, then the host gives up its resources, and the memory
    // goes last because both earlier steps still use it.
    jvm.lk.lkUnregisterMonitor(caller(), hostMonitorOf(monitor));
    sysMonitorDestroy(hostMonitorOf(monitor));
    return traced(deallocate(monitor));
}

// One host monitor operation on the caller's behalf; a host failure answers `failure`.
template <typename Operation>
jvmdiError onMonitor(JVMDI_RawMonitor monitor, jvmdiError failure, Operation operation) {
    // This must come before the operation, since the next statement uses the current ExecEnv
    // without testing it and passes the handle straight to the host.
    if (const jvmdiError error = checkMonitorCall(monitor); error != JVMDI_ERROR_NONE) return error;
    return operation(eeGetCurrentExecEnv()->hostThread(), hostMonitorOf(monitor)) == kSysOk ? JVMDI_ERROR_NONE
                                                                                            : failure;
}

jvmdiError JNICALL RawMonitorEnter(JVMDI_RawMonitor monitor) {
    TRACE_FUNCTION(jvmdiRawMonitorEnter, monitor);
    return traced(onMonitor(monitor, JVMDI_ERROR_OUT_OF_MEMORY, sysMonitorEnterDebug));
}

jvmdiError JNICALL RawMonitorExit(JVMDI_RawMonitor monitor) {
    TRACE_FUNCTION(jvmdiRawMonitorExit, monitor);
    return traced(onMonitor(monitor, JVMDI_ERROR_OUT_OF_MEMORY, sysMonitorExit));
}

jvmdiError JNICALL RawMonitorWait(JVMDI_RawMonitor monitor, jlong milliseconds) {
    TRACE_FUNCTION(jvmdiRawMonitorWait, monitor);
    if (const jvmdiError error = checkMonitorCall(monitor); error != JVMDI_ERROR_NONE) return traced(error);
    // Waiting has more outcomes than `onMonitor` can tell apart, so it does its own mapping. A
    // wait that runs out of time counts as success, and the agent cannot distinguish it from a
    // notification by the answer.
    switch (sysMonitorWaitDebug(eeGetCurrentExecEnv()->hostThread(), hostMonitorOf(monitor), milliseconds)) {
        case kSysOk:
        case kSysTimedOut: return traced(JVMDI_ERROR_NONE);
        case kSysError: return traced(JVMDI_ERROR_NOT_MONITOR_OWNER);
        case kSysInterrupted: return traced(JVMDI_ERROR_INTERRUPT);
        default: return traced(JVMDI_ERROR_INTERNAL);
    }
}

jvmdiError JNICALL RawMonitorNotify(JVMDI_RawMonitor monitor) {
    TRACE_FUNCTION(jvmdiRawMonitorNotify, monitor);
    return traced(onMonitor(monitor, JVMDI_ERROR_NOT_MONITOR_OWNER, sysMonitorNotify));
}

jvmdiError JNICALL RawMonitorNotifyAll(JVMDI_RawMonitor monitor) {
    TRACE_FUNCTION(jvmdiRawMonitorNotifyAll, monitor);
    return traced(onMonitor(monitor, JVMDI_ERROR_NOT_MONITOR_OWNER, sysMonitorNotifyAll));
}

// The parameters hide the functions `allocate` and `deallocate` of this namespace, so inside this
// body the names mean the agent's pointers. Each hook is stored as given, null included: passing
// null for both brings back sysMalloc and sysFree.
jvmdiError JNICALL SetAllocationHooks(JVMDI_AllocHook allocate, JVMDI_DeallocHook deallocate) {
    TRACE_FUNCTION(jvmdiSetAllocationHooks, allocate);
    if (const jvmdiError error = checkMode(); error != JVMDI_ERROR_NONE) return traced(error);
    jvmdiAllocHook = allocate;
    jvmdiDeallocHook = deallocate;
    return traced(JVMDI_ERROR_NONE);
}

jvmdiError JNICALL Allocate(jlong size, jbyte** memory) {
    TRACE_FUNCTION(jvmdiAllocate, size);
    if (const jvmdiError error = checkMode(); error != JVMDI_ERROR_NONE) return traced(error);
    if (!memory) return traced(JVMDI_ERROR_NULL_POINTER);
    void* block = nullptr;
    const jvmdiError error = allocate(size, &block);
    // The agent's pointer is written on success alone; after an error it still holds what it held
    // before the call.
    if (error == JVMDI_ERROR_NONE) *memory = static_cast<jbyte*>(block);
    return traced(error);
}

jvmdiError JNICALL Deallocate(jbyte* memory) {
    TRACE_FUNCTION(jvmdiDeallocate, memory);
    if (const jvmdiError error = checkMode(); error != JVMDI_ERROR_NONE) return traced(error);
    if (!memory) return traced(JVMDI_ERROR_NULL_POINTER);
    return traced(deallocate(memory));
}

// A class counts once it is linked and its initialisation has not failed.
bool isListed(ExecEnv* ee, ClassBlock* clazz) {
    // Both walks of GetLoadedClasses ask this, and a class may link or fail in between, so the
    // second walk can meet a different number of matches from the first.
    return clazz->hasState(ClassBlock::kLinked) && !hasContextState(ee, clazz, ClassContext::kErroneous);
}

// `count` is the result of the first walk and the capacity of the array; `stored` is how many
// slots the second walk has filled. `stored` does not pass `count`, and exactly the first `stored`
// slots hold global references, which is what the clean-up after a failure depends on.
struct ClassList {
    int32_t count;
    int32_t stored;
    jclass* classes;
    bool failed;
};

jvmdiError JNICALL GetLoadedClasses(jint* count, jclass** classes) {
    TRACE_FUNCTION(jvmdiGetLoadedClasses, count);
    if (const jvmdiError error = checkMode(); error != JVMDI_ERROR_NONE) return traced(error);
    if (!count || !classes) return traced(JVMDI_ERROR_NULL_POINTER);
    ExecEnv* ee = caller();
    if (!ee) return traced(JVMDI_ERROR_UNATTACHED_THREAD);
    const BinclassLock lock;
    ClassList list{};
    // First of two walks: the array has to be allocated in one piece, so the matches are counted
    // before any reference is made. Answering true keeps the walk going.
    jvm.st.stForAllLoadedClasses(
        ee,
        [](ExecEnv* ee, ClassBlock* clazz, void* argument) {
            if (isListed(ee, clazz)) static_cast<ClassList*>(argument)->count++;
            return true;
        },
        &list);
    void* array = nullptr;
    // The count is widened before the multiplication, so a large one cannot wrap in 32 bits. With
    // no class to list the size is 0, which the built-in allocator still answers with a real block
    // that the agent can free.
    if (const jvmdiError error = allocate(int64_t{list.count} * sizeof(jclass), &array); error != 0) {
        return traced(error);
    }
    list.classes = static_cast<jclass*>(array);
    jvm.st.stForAllLoadedClasses(
        ee,
        [](ExecEnv* ee, ClassBlock* clazz, void* argument) {
            auto* list = static_cast<ClassList*>(argument);
            // Classes that came to match after the count are skipped, which keeps the writes
            // inside the array: with 200 counted, a 201st match is left out. If fewer match now,
            // `stored` ends lower, and it is `stored` that the agent is told.
            if (!isListed(ee, clazz) || list->stored == list->count) return true;
            auto global = static_cast<jclass>(globalRef(ee, clazz->asObject()));
            if (!global) list->failed = true;
            if (global) list->classes[list->stored++] = global;
            return !list->failed;
        },
        &list);
    // The references are deleted before the array that lists them is freed. The agent's two
    // results have not been written at this point, so it is left with nothing to release.
    if (list.failed) {
        jvmdiDeleteGlobalRefs(ee, reinterpret_cast<jobject*>(list.classes), list.stored);
        deallocate(list.classes);
        return traced(JVMDI_ERROR_OUT_OF_MEMORY);
    }
    *count = list.stored;
    *classes = list.classes;
    return traced(JVMDI_ERROR_NONE);
}

// The two visitors of a loader's class table: the first counts, the second keeps a global reference to each class,
// and ends the walk with -5 when it cannot.
int jvmdiCountLoaderClass(ExecEnv*, ClassBlock*, void* argument) {
    // Unlike GetLoadedClasses, this applies no `isListed` test: a class that the loader's table
    // yields is counted whether or not it is linked.
    static_cast<ClassList*>(argument)->count++;
    return 0;
}

int jvmdiCollectLoaderClass(ExecEnv* ee, ClassBlock* clazz, void* argument) {
    auto* list = static_cast<ClassList*>(argument);
    // The table may have grown since the count. Answering 0 passes over the surplus classes
    // without ending the walk or marking a failure.
    if (list->stored == list->count) return 0;
    auto global = static_cast<jclass>(globalRef(ee, clazz->asObject()));
    if (!global) {
        list->failed = true;
        return -5;
    }
    list->classes[list->stored++] = global;
    return 0;
}

jvmdiError JNICALL GetClassLoaderClasses(jobject loader, jint* count, jclass** classes) {
    TRACE_FUNCTION(jvmdiGetClassLoaderClasses, loader);
    if (const jvmdiError error = checkMode(); error != JVMDI_ERROR_NONE) return traced(error);
    ExecEnv* ee = caller();
    if (!ee) return traced(JVMDI_ERROR_UNATTACHED_THREAD);
    if (!count || !classes) return traced(JVMDI_ERROR_NULL_POINTER);
    const BinclassLock lock;
    // A null loader is not refused, since in JVMDI it stands for the bootstrap loader.
    Object* loaderObject = objectOf(loader);
    ClassList list{};
    jvm.cl.clEnumerateLoaderClasses(ee, loaderObject, jvmdiCountLoaderClass, &list);
    void* array = nullptr;
    // The error is tested only after the count has been written, so when the allocation fails the
    // agent still sees how many classes there were, while its array pointer is left alone.
    const jvmdiError error = allocate(int64_t{list.count} * sizeof(jclass), &array);
    *count = list.count;
    if (error != JVMDI_ERROR_NONE) return traced(error);
    list.classes = static_cast<jclass*>(array);
    jvm.cl.clEnumerateLoaderClasses(ee, loaderObject, jvmdiCollectLoaderClass, &list);
    if (list.failed) {
        jvmdiDeleteGlobalRefs(ee, reinterpret_cast<jobject*>(list.classes), list.stored);
        deallocate(list.classes);
        return traced(JVMDI_ERROR_OUT_OF_MEMORY);
    }
    *count = list.stored;
    *classes = list.classes;
    return traced(JVMDI_ERROR_NONE);
}

// The operations of the standard that this machine leaves out, in any mode.
jvmdiError JNICALL PopFrame(jthread) {
    // None of these stubs looks at its arguments or at the mode, so a null or stale handle gets
    // the same answer as a good one.
    TRACE_FUNCTION(jvmdiPopFrame);
    return traced(JVMDI_ERROR_NOT_IMPLEMENTED);
}
jvmdiError JNICALL SetFrameLocation(jframeID, jlocation) {
    TRACE_FUNCTION(jvmdiSetFrameLocation);
    return traced(JVMDI_ERROR_NOT_IMPLEMENTED);
}
jvmdiError JNICALL GetOperandStack(jframeID, jint*, jint**) {
    TRACE_FUNCTION(jvmdiGetOperandStack);
    return traced(JVMDI_ERROR_NOT_IMPLEMENTED);
}
jvmdiError JNICALL SetOperandStack(jframeID, jint, jint*) {
    TRACE_FUNCTION(jvmdiSetOperandStack);
    return traced(JVMDI_ERROR_NOT_IMPLEMENTED);
}
jvmdiError JNICALL AllInstances(jclass, jint*, jobject**) {
    TRACE_FUNCTION(jvmdiAllInstances);
    return traced(JVMDI_ERROR_NOT_IMPLEMENTED);
}
jvmdiError JNICALL References(jobject, void*) {
    TRACE_FUNCTION(jvmdiReferences);
    return traced(JVMDI_ERROR_NOT_IMPLEMENTED);
}
jvmdiError JNICALL GetClassDefinition(jclass, JVMDI_class_definition*) {
    TRACE_FUNCTION(jvmdiGetClassDefinition);
    return traced(JVMDI_ERROR_NOT_IMPLEMENTED);
}
jvmdiError JNICALL RedefineClasses(jint, JVMDI_class_definition*) {
    TRACE_FUNCTION(jvmdiRedefineClasses);
    return traced(JVMDI_ERROR_NOT_IMPLEMENTED);
}

jvmdiError JNICALL GetVersionNumber(jint* version) {
    TRACE_FUNCTION(jvmdiGetVersionNumber, version);
    // Neither the mode nor the calling thread is checked, so an agent can ask for the version
    // outside debugging mode as well.
    if (!version) return traced(JVMDI_ERROR_NULL_POINTER);
    *version = kVersion;
    return traced(JVMDI_ERROR_NONE);
}

// Watches, bytecodes and the three monitor queries; the caller's bits above the standard's sixteen stay.
jvmdiError JNICALL GetCapabilities(JVMDI_capabilities* capabilities) {
    TRACE_FUNCTION(jvmdiGetCapabilities, capabilities);
    if (const jvmdiError error = checkMode(); error != JVMDI_ERROR_NONE) return traced(error);
    if (!capabilities) return traced(JVMDI_ERROR_NULL_POINTER);
    JVMDI_capabilities& caps = *capabilities;
    caps.can_watch_field_modification = caps.can_watch_field_access = caps.can_get_bytecodes = 1;
    caps.can_get_owned_monitor_info = caps.can_get_current_contended_monitor = caps.can_get_monitor_info = 1;
    // The zeros are written out because the agent's structure may arrive uninitialised. The bits
    // for the operand stack, popping frames and class definitions have to agree with the stubs
    // above: a 1 there would invite calls that answer NOT_IMPLEMENTED.
    caps.can_get_synthetic_attribute = caps.can_get_heap_info = caps.can_get_operand_stack = 0;
    caps.can_set_operand_stack = caps.can_pop_frame = caps.can_get_class_definition = 0;
    caps.can_redefine_classes = caps.can_add_method = caps.can_unrestrictedly_redefine_classes = 0;
    caps.can_suspend_resume_thread_lists = 0;
    return traced(JVMDI_ERROR_NONE);
}

}  // namespace

// A size that is negative or does not fit the address space is refused rather than cut to its low bits.
jvmdiError allocate(jlong size, void** memory) {
    VM_ASSERT(memory != nullptr);  // the agent's own pointers are checked before this
    // With a hook set, the size goes to the agent as it stands, negative or zero included, and the
    // hook's own error is passed on. The limits below belong to the built-in path.
    if (jvmdiAllocHook) return jvmdiAllocHook(size, reinterpret_cast<jbyte**>(memory));
    // The limit holds on 64-bit hosts too. A size of 4294967296, one more than UINT32_MAX, is
    // refused; a 32-bit size_t would have cut it to 0 and produced a tiny block.
    if (size < 0 || static_cast<uint64_t>(size) > UINT32_MAX) return JVMDI_ERROR_OUT_OF_MEMORY;
    // malloc may answer null for zero bytes, which the next line would take for exhausted memory,
    // so an empty result gets a block of one byte.
    void* block = sysMalloc(static_cast<size_t>(size == 0 ? 1 : size));
    if (!block) return JVMDI_ERROR_OUT_OF_MEMORY;
    *memory = block;
    return JVMDI_ERROR_NONE;
}

jvmdiError deallocate(void* memory) {
    if (jvmdiDeallocHook) return jvmdiDeallocHook(static_cast<jbyte*>(memory));
    sysFree(memory);
    return JVMDI_ERROR_NONE;
}

// The operations have internal linkage, so the table is how the agent reaches them, and a new one
// needs its line here. Slots are assigned by name, which makes the order irrelevant.
void fillSupportSlots(JVMDI_Interface_1& table) {
    table.CreateRawMonitor = CreateRawMonitor;
    table.DestroyRawMonitor = DestroyRawMonitor;
    table.RawMonitorEnter = RawMonitorEnter;
    table.RawMonitorExit = RawMonitorExit;
    table.RawMonitorWait = RawMonitorWait;
    table.RawMonitorNotify = RawMonitorNotify;
    table.RawMonitorNotifyAll = RawMonitorNotifyAll;
    table.SetAllocationHooks = SetAllocationHooks;
    table.Allocate = Allocate;
    table.Deallocate = Deallocate;
    table.GetLoadedClasses = GetLoadedClasses;
    table.GetClassLoaderClasses = GetClassLoaderClasses;
    table.PopFrame = PopFrame;
    table.SetFrameLocation = SetFrameLocation;
    table.GetOperandStack = GetOperandStack;
    table.SetOperandStack = SetOperandStack;
    table.AllInstances = AllInstances;
    table.References = References;
    table.GetClassDefinition = GetClassDefinition;
    table.RedefineClasses = RedefineClasses;
    table.GetVersionNumber = GetVersionNumber;
    table.GetCapabilities = GetCapabilities;
}

}  // namespace jvmdi
