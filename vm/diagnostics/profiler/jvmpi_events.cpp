// The posters of the profiling interface. Each builds one record on its own stack and hands it to the agent on the
// thread where the event happened; the component that calls it has already asked `jvmpiWants`. Records that carry
// object IDs are posted with the collector disabled, so that no object moves while the agent reads them, except those
// that a collection posts itself and those that answer RequestEvent.

#include <algorithm>
#include <cstring>

#include "jvmpi_state.h"

#include "classes/class_model.h"
#include "diagnostics/diagnostics.h"
#include "engine/java_stack.h"
#include "java_objects.h"
#include "locks/locks.h"
#include "storage/object.h"
#include "storage/storage.h"
#include "text/text.h"
#include "trace/profiling.h"

namespace jvmpi {
namespace {

// Turns happenings in the machine, such as method calls, allocations, class loads and lock
// contention, into event records and passes them to the agent. The simple posters fill one record
// and send it; three build functions also serve explicit requests, told apart by their `requested`
// argument. Method entries and exits take a longer path: method trace may claim them first, and
// then the extension switches choose the event numbers. Records made by the compiler library are
// sent as they stand or led back into these same posters.
constexpr jint kArena = 1;
constexpr char kArenaName[] = "Java Heap";
constexpr size_t kNameSize = 256;

JVMPI_Event eventOf(jint type, ExecEnv* ee) {
    JVMPI_Event event{};
    event.event_type = type;
    event.env_id = envOf(ee);
    return event;
}

// `requested` is 0 for an event that has just happened; otherwise it holds the bits that the
// builders have already put into the event type.
void postAs(ExecEnv* ee, JVMPI_Event& event, jint requested) {
    if (requested) {
        post(event);
    } else {
        postHoldingObjects(ee, event);
    }
}

// For posters that test their event themselves. `event` is used as a table index, so it must be a
// standard event number; the extension events are asked about through `extensionEnabled`.
bool wanted(int event) {
    return jvmpiEventMask != 0 && jvmpiEventTable[event].status == JvmpiEventEntry::kEnabled;
}

// The thread's Thread name, or a group's name, in UTF-8, cut at the last whole character that fits.
char* threadNameOf(ExecEnv* ee, Object* thread, char (&buffer)[kNameSize]) {
    // A thread keeps its name as an array of chars and a group as a String, hence the two
    // converters. A missing object or name becomes a null pointer in the event.
    Object* name = thread ? JavaThread::from(thread)->name : nullptr;
    if (!name) return nullptr;
    return jvm.dc.dcUnicode2UTF(ee, name->data<uint16_t>(), name->length, buffer, sizeof buffer);
}

char* groupNameOf(ExecEnv* ee, Object* group, char (&buffer)[kNameSize]) {
    Object* name = group ? JavaThreadGroup::from(group)->name : nullptr;
    return name ? jvm.dc.dcJavaString2UTF(ee, name, buffer, sizeof buffer) : nullptr;
}

// The method posters run at every call and return while their events are on, so the steps that they share are inlined
// into each of them.
[[gnu::always_inline]] inline void postMethodRecord(ExecEnv* ee, jint type, MethodBlock* method) {
    JVMPI_Event event = eventOf(type, ee);
    event.u.method.method_id = methodIdOf(method);
    // The record carries a method ID and no object ID, so the collector need not be held off on
    // this busy path.
    post(event);
}

void postMethodRecordWithObject(ExecEnv* ee, jint type, MethodBlock* method, Object* receiver) {
    JVMPI_Event event = eventOf(type, ee);
    // A static method has no receiver, so the ID is null whatever the caller passed.
    event.u.method_entry2 = {methodIdOf(method), method->isStatic() ? nullptr : idOf(receiver)};
    postHoldingObjects(ee, event);
}

// Method trace takes the method events for itself while its hooks or its triggers are on; then the agent hears none
// of them. It hears of every method while it keeps the threads' call stacks.
[[gnu::always_inline]] inline bool divertedToMethodTrace(ExecEnv* ee, MethodBlock* method, void* data, int isEntry) {
    if (!jvmpiMethodTraceActive()) return false;
    // `data` is the receiver on entry and the result on exit; compiled exits pass null.
    if (method && (method->hasInternalFlag(MethodBlock::kTraced | MethodBlock::kTraceTrigger) || jvm.dg.keepCallStacks)) {
        jvm.dg.dgTraceMethod(ee, method, data, isEntry);
    }
    // True also for a method that trace itself passes over, so the caller posts nothing for it.
    return true;
}

// While this switch is on, entries and exits can go out under the extension numbers below. Entry
// numbers come in pairs, the plain shape first and the one with the receiver next to it, such as
// 2004 and 2005.
constexpr int kMethodSplit = 2000;
constexpr int kCompiledEntry = 2004;
constexpr int kCompiledEntry2 = 2005;
constexpr int kCompiledExit = 2006;
constexpr int kSecondKindEntry = 2007;
constexpr int kThirdKindEntry = 2009;
constexpr int kNativeEntry = 2011;
constexpr int kNativeEntry2 = 2012;

// Posts the entry pair: `first` in the plain shape and `second` with the receiver, each only when its event is on.
[[gnu::always_inline]] inline void postEntryPair(ExecEnv* ee, MethodBlock* method, Object* receiver, int first,
                                                int second) {
    // The two ranges of numbers have different switches: `extensionEnabled` answers from
    // kFirstExtensionEvent up, `eventBit` below it.
    auto on = [](int event) { return event >= kFirstExtensionEvent ? extensionEnabled(event) : eventBit(event); };
    TRACE(jvmpiPostMethodEvent, first, method);
    // Both records can go out for one call, the plain one first. A number of 0 leaves its place
    // empty.
    if (first && on(first)) postMethodRecord(ee, first, method);
    if (second && on(second)) postMethodRecordWithObject(ee, second, method, receiver);
}

// Only chooses a number. `postEntryPair` still tests the one that comes out, so a fallback that is
// off posts nothing.
int preferred(int extension, int fallback) { return extensionEnabled(extension) ? extension : fallback; }

// Set by the first entry of the third kind and never cleared: from then on marked compiled methods report exits.
uint32_t jvmpiStickyExitFlag;

// `kind` is the first number of a pair and must have its partner at `kind + 1`: 2009 leads to 2009
// and 2010. With the split off, both extension kinds look to the agent like standard entries.
void postExtensionEntry(ExecEnv* ee, Object* receiver, MethodBlock* method, int kind) {
    if (divertedToMethodTrace(ee, method, receiver, 1)) return;
    if (extensionEnabled(kMethodSplit)) {
        postEntryPair(ee, method, receiver, kind, kind + 1);
    } else {
        postEntryPair(ee, method, receiver, JVMPI_EVENT_METHOD_ENTRY, JVMPI_EVENT_METHOD_ENTRY2);
    }
}

// What the compiler library builds: its flags say how to post it.
struct JitRecord {
    // `type` and `env` must lie where JVMPI_Event has its type and environment, because
    // `jvmpiPostJitEvent` reads the same memory in both shapes.
    jint type;
    JNIEnv* env;
    MethodBlock* method;
    Object* object;
    uint32_t flags;

    // When both bits are set, dispatch wins, as it is tested first.
    static constexpr uint32_t kHoldObjects = 1;
    static constexpr uint32_t kDispatch = 2;
};

// The layout behind the untyped pointer given to `jvmpiPostCompiledMethodLoad`. Order and size of
// the fields are an agreement with the code that fills the block.
struct CompiledLoadBlock {
    JNIEnv* env;
    void* codeAddress;
    jint codeSize;
    jint lineTableSize;
    JVMPI_Lineno* lineTable;
    MethodBlock* method;
};

bool postsInstruction(ExecEnv* ee, MethodBlock*& method) {
    // Without a thread or a frame there is no current method to ask for. `method` is set only past
    // this test, so callers must not read it after a false result.
    if (!ee || !ee->currentFrame) return false;
    method = jvm.xe.xeCurrentMethod(ee);
    return method != nullptr;
}

void postInstruction(ExecEnv* ee, const uint8_t* pc, auto fill) {
    MethodBlock* method;
    if (!postsInstruction(ee, method)) return;
    TRACE(jvmpiInstructionRecord, method, pc);
    JVMPI_Event event = eventOf(JVMPI_EVENT_INSTRUCTION_START, ee);
    event.u.instruction.method_id = methodIdOf(method);
    // `pc` must point into the code of the current method: code + 7 gives offset 7.
    event.u.instruction.offset = static_cast<jint>(pc - method->code);
    fill(event.u.instruction.u);
    post(event);
}

bool isBranchWithData(uint8_t opcode) {
    // These are the conditional jumps ifeq to if_acmpne, tableswitch, lookupswitch, ifnull and
    // ifnonnull. The unconditional goto, 0xa7, lies just outside the first range.
    return (opcode >= 0x99 && opcode <= 0xa6) || opcode == 0xaa || opcode == 0xab || opcode == 0xc6 || opcode == 0xc7;
}

// The host calls these back at every contended enter and exit, so they test the event before anything else.
void postRawMonitorEvent(jint type, sys_thread_t* thread, sys_mon_t* monitor) {
    // The event belongs to the thread that the host names, which is not looked up as the current
    // one.
    ExecEnv* ee = ExecEnv::of(thread);
    const char* name = jvm.lk.lkGetRegisteredMonitorName(ee, monitor);
    // A monitor without a registered name is not reported.
    if (!name) return;
    JVMPI_Event event = eventOf(type, ee);
    event.u.raw_monitor = {name, reinterpret_cast<JVMPI_RawMonitor>(monitor)};
    post(event);
}

void postMonitorEvent(ExecEnv* ee, jint type, Object* object) {
    if (!object) return;
    JVMPI_Event event = eventOf(type, ee);
    event.u.monitor.object = idOf(object);
    postHoldingObjects(ee, event);
}

void postMonitorWaitEvent(ExecEnv* ee, jint type, Object* object, int64_t timeout) {
    JVMPI_Event event = eventOf(type, ee);
    event.u.monitor_wait.object = idOf(object);
    // The same field has two uses: the timeout asked for when a wait begins, and the time elapsed
    // when it is over.
    event.u.monitor_wait.timeout = timeout;
    postHoldingObjects(ee, event);
}

void postReferenceEvent(ExecEnv* ee, jint type, _jobject* reference, Object* object) {
    JVMPI_Event event = eventOf(type, ee);
    // Strong and weak references share one record shape for allocation and one for freeing. The
    // freeing shape has no place for the object, so those callers pass null.
    if (type == JVMPI_EVENT_JNI_GLOBALREF_ALLOC || type == JVMPI_EVENT_JNI_WEAK_GLOBALREF_ALLOC) {
        event.u.jni_globalref_alloc = {idOf(object), reference};
    } else {
        event.u.jni_globalref_free.ref_id = reference;
    }
    postHoldingObjects(ee, event);
}

std::pair<int32_t, int32_t> lineRangeOf(const MethodBlock& method) {
    // A method without line numbers reports -1 for both ends. The return is needed, because an
    // empty table has no lowest entry to read below.
    if (method.lineNumberCount == 0) return {-1, -1};
    const std::span lines(method.lineNumbers, method.lineNumberCount);
    // The table follows the order of the code, and its line numbers can go back, as at the end of
    // a loop. Both ends are therefore searched for: entries 12, 14, 11 give 11 and 14.
    auto [lowest, highest] = std::ranges::minmax_element(lines, {}, &LineNumberEntry::line);
    return {lowest->line, highest->line};
}

}  // namespace

int jvmpiBuildClassLoadEvent(ExecEnv* ee, ClassBlock* clazz, jint requested) {
    if (!clazz) return JVMPI_FAIL;
    std::span fields = clazz->declaredFields();
    const auto staticCount = std::ranges::count_if(fields, &FieldBlock::isStatic);
    // The extra entry keeps the request above zero bytes for a class without such members. With 5
    // fields, 2 of them static, the arrays get 3 and 4 entries.
    auto* statics = static_cast<JVMPI_Field*>(jvmpi_calloc(sizeof(JVMPI_Field) * (staticCount + 1)));
    auto* instances = static_cast<JVMPI_Field*>(jvmpi_calloc(sizeof(JVMPI_Field) * (fields.size() - staticCount + 1)));
    auto* methods = static_cast<JVMPI_Method*>(jvmpi_calloc(sizeof(JVMPI_Method) * (clazz->methodCount + 1)));
    jint staticAt = 0;
    jint instanceAt = 0;
    for (FieldBlock& field : fields) {
        // One walk splits the fields and keeps the declared order within each array. The two
        // positions then serve as the counts in the event.
        JVMPI_Field& entry = field.isStatic() ? statics[staticAt++] : instances[instanceAt++];
        entry = {const_cast<char*>(field.name), const_cast<char*>(field.signature)};
    }
    jint methodAt = 0;
    for (MethodBlock& method : clazz->declaredMethods()) {
        auto [first, last] = lineRangeOf(method);
        methods[methodAt++] = {const_cast<char*>(method.name), const_cast<char*>(method.signature), first, last,
                               methodIdOf(&method)};
    }
    TRACE_CALL(jvmpiPostClassLoad, clazz);
    JVMPI_Event event = eventOf(JVMPI_EVENT_CLASS_LOAD | requested, ee);
    event.u.class_load = {clazz->name, clazz->sourceFile, clazz->interfaceCount, methodAt, methods, staticAt, statics,
                          instanceAt, instances, idOf(clazz)};
    postAs(ee, event, requested);
    // The arrays go as soon as the agent returns, so it must copy what it wants to keep.
    sysFree(statics);
    sysFree(instances);
    sysFree(methods);
    return 0;
}

int jvmpiBuildObjectAllocEvent(ExecEnv* ee, Object* object, jint requested) {
    // An explicit request can name a stale or arbitrary address, so the object is checked before
    // its header is read.
    if (!object || !stIsObjectReference(ee, object)) return JVMPI_FAIL;
    int32_t kind = 0;
    uint32_t size = 0;
    ClassBlock* clazz = jvm.st.stObjectInfo(ee, object, &kind, &size);
    // A null class alone is no failure: with a nonzero kind the event goes out, and the kind says
    // what the object is.
    if (!clazz && kind == 0) return JVMPI_FAIL;
    TRACE_CALL(jvmpiPostObjectAlloc, object);
    JVMPI_Event event = eventOf(JVMPI_EVENT_OBJECT_ALLOC | requested, ee);
    event.u.obj_alloc = {kArena, idOf(clazz), kind, static_cast<jint>(size), idOf(object)};
    postAs(ee, event, requested);
    return 0;
}

void jvmpiBuildThreadStartEvent(ExecEnv* ee, Object* thread, jint requested) {
    // Three buffers are needed because the agent reads all three names from one event.
    char threadName[kNameSize];
    char groupName[kNameSize];
    char parentName[kNameSize];
    // Null runs down the chain: without a thread there is no group, and without a group no parent,
    // so each of the names is null. A group that has no parent ends the chain in the same way.
    Object* group = thread ? JavaThread::from(thread)->group : nullptr;
    Object* parent = group ? JavaThreadGroup::from(group)->parent : nullptr;
    TRACE_CALL(jvmpiPostThreadStart, thread);
    JVMPI_Event event = eventOf(JVMPI_EVENT_THREAD_START | requested, ee);
    // The last item is the environment of the thread being described; the one in the head of the
    // event is that of `ee`, and the two can differ.
    event.u.thread_start = {threadNameOf(ee, thread, threadName), groupNameOf(ee, group, groupName),
                            groupNameOf(ee, parent, parentName), idOf(thread),
                            thread ? envOf(JavaThread::from(thread)->link.get()) : nullptr};
    postAs(ee, event, requested);
}

}  // namespace jvmpi

using namespace jvmpi;

bool jvmpiMethodTraceActive() { return jvm.dg.methodHooksOn != 0 || jvm.dg.methodTriggersOn != 0; }

int jvmpiPostJVMInitDone() {
    if (!wanted(JVMPI_EVENT_JVM_INIT_DONE)) return 0;
    TRACE_CALL(jvmpiPostJVMInitDone);
    JVMPI_Event event = eventOf(JVMPI_EVENT_JVM_INIT_DONE, eeGetCurrentExecEnv());
    post(event);
    return 0;
}

void jvmpi_dump(ExecEnv* ee) {
    TRACE_CALL(jvmpiDataDump);
    // The dump request comes before the reset request, so an agent that hears both can save its
    // data before it clears them. Each is tested separately, as one may be on without the other.
    for (jint type : {JVMPI_EVENT_DATA_DUMP_REQUEST, JVMPI_EVENT_DATA_RESET_REQUEST}) {
        if (!wanted(type)) continue;
        JVMPI_Event event = eventOf(type, ee);
        post(event);
    }
}

void jvmpiPostArenaNew() {
    if (!wanted(JVMPI_EVENT_ARENA_NEW)) return;
    TRACE_CALL(jvmpiPostArenaNew);
    JVMPI_Event event = eventOf(JVMPI_EVENT_ARENA_NEW, eeGetCurrentExecEnv());
    // Allocation and move events use the same arena number, so the agent can match them to this
    // arena.
    event.u.new_arena = {kArena, kArenaName};
    post(event);
}

void jvmpiPostThreadStart(Object* thread) { jvmpiBuildThreadStartEvent(eeGetCurrentExecEnv(), thread, 0); }

// The record names the calling thread, so the thread that ends has to call this itself. The Thread
// object is not used.
void jvmpiPostThreadEnd(Object*) {
    ExecEnv* ee = eeGetCurrentExecEnv();
    TRACE_CALL(jvmpiPostThreadEnd, ee);
    JVMPI_Event event = eventOf(JVMPI_EVENT_THREAD_END, ee);
    postHoldingObjects(ee, event);
}

// An agent that leaves the new bytes alone keeps the class as it was.
void jvmpi_load_class_hook(const uint8_t** start, const uint8_t** end, void* (*allocate)(size_t)) {
    TRACE_CALL(jvmpiLoadClassHook, *start);
    JVMPI_Event event = eventOf(JVMPI_EVENT_CLASS_LOAD_HOOK, eeGetCurrentExecEnv());
    auto& hook = event.u.class_load_hook;
    hook.class_data = const_cast<unsigned char*>(*start);
    hook.class_data_len = static_cast<jint>(*end - *start);
    hook.new_class_data = hook.class_data;
    hook.new_class_data_len = hook.class_data_len;
    // Gives the agent the caller's own allocator for the new bytes.
    hook.malloc_f = reinterpret_cast<void*(JNICALL*)(unsigned int)>(allocate);
    // Afterwards the caller's range is replaced with what the record holds: 620 new bytes put the
    // end 620 past the start, a negative length counts as 0, and a null start gives an empty
    // range.
    post(event);
    *start = hook.new_class_data;
    *end = hook.new_class_data + (hook.new_class_data ? std::max(hook.new_class_data_len, 0) : 0);
}

void jvmpiPostClassLoad(ClassBlock* clazz) { jvmpiBuildClassLoadEvent(eeGetCurrentExecEnv(), clazz, 0); }

void jvmpiPostClassUnload(ClassBlock* clazz) {
    if (!clazz) return;
    ExecEnv* ee = eeGetCurrentExecEnv();
    TRACE_CALL(jvmpiPostClassUnload, clazz);
    JVMPI_Event event = eventOf(JVMPI_EVENT_CLASS_UNLOAD, ee);
    event.u.class_unload.class_id = idOf(clazz);
    postHoldingObjects(ee, event);
}

void jvmpiPostObjectAlloc(ExecEnv* ee, Object* object) { jvmpiBuildObjectAllocEvent(ee, object, 0); }

void jvmpiPostAllocExtEvent(ExecEnv* ee, size_t size, uint32_t typeCode) {
    TRACE_CALL(jvmpiAllocExtEvent, size, typeCode);
    JVMPI_Event event = eventOf(static_cast<jint>(JvmpiExtEvent::AllocationFailure), ee);
    // No object came into being, so both IDs are null and the size is the one asked for. With no
    // ID to protect, a plain `post` is enough.
    event.u.obj_alloc = {kArena, nullptr, static_cast<jint>(typeCode), static_cast<jint>(size), nullptr};
    post(event);
}

// The collector posts these two on its own thread, inside the collection; their bracket only nests.
void jvmpiPostObjectFree(Object* object) {
    ExecEnv* ee = eeGetCurrentExecEnv();
    TRACE_CALL(jvmpiPostObjectFree, object);
    JVMPI_Event event = eventOf(JVMPI_EVENT_OBJECT_FREE, ee);
    event.u.obj_free.obj_id = idOf(object);
    postHoldingObjects(ee, event);
}

void jvmpiPostObjectMove(Object* from, Object* to) {
    ExecEnv* ee = eeGetCurrentExecEnv();
    TRACE_CALL(jvmpiPostObjectMove, from, to);
    JVMPI_Event event = eventOf(JVMPI_EVENT_OBJECT_MOVE, ee);
    // An ID is an address, so after this event the agent has to know the object by the second ID.
    event.u.obj_move = {kArena, idOf(from), kArena, idOf(to)};
    postHoldingObjects(ee, event);
}

void jvmpiPostGCStart() {
    TRACE_CALL(jvmpiPostGCStart);
    JVMPI_Event event = eventOf(JVMPI_EVENT_GC_START, eeGetCurrentExecEnv());
    post(event);
}

void jvmpiPostGCFinish(uint64_t usedObjects, uint64_t usedBytes, uint64_t totalBytes) {
    TRACE_CALL(jvmpiPostGCFinish, usedBytes, totalBytes);
    JVMPI_Event event = eventOf(JVMPI_EVENT_GC_FINISH, eeGetCurrentExecEnv());
    event.u.gc_info.used_objects = static_cast<jlong>(usedObjects);
    event.u.gc_info.used_object_space = static_cast<jlong>(usedBytes);
    event.u.gc_info.total_object_space = static_cast<jlong>(totalBytes);
    post(event);
}

void jvmpiPostGlobalRefAlloc(ExecEnv* ee, _jobject* reference, Object* object) {
    TRACE_CALL(jvmpiPostGlobalRefAlloc, reference);
    postReferenceEvent(ee, JVMPI_EVENT_JNI_GLOBALREF_ALLOC, reference, object);
}

void jvmpiPostGlobalRefFree(ExecEnv* ee, _jobject* reference) {
    TRACE_CALL(jvmpiPostGlobalRefFree, reference);
    // A free event names the reference alone. To learn which object it held, an agent has to
    // remember the pair from the allocation event.
    postReferenceEvent(ee, JVMPI_EVENT_JNI_GLOBALREF_FREE, reference, nullptr);
}

void jvmpiPostWeakGlobalRefAlloc(ExecEnv* ee, _jobject* reference, Object* object) {
    TRACE_CALL(jvmpiPostWeakGlobalRefAlloc, reference);
    postReferenceEvent(ee, JVMPI_EVENT_JNI_WEAK_GLOBALREF_ALLOC, reference, object);
}

void jvmpiPostWeakGlobalRefFree(ExecEnv* ee, _jobject* reference) {
    TRACE_CALL(jvmpiPostWeakGlobalRefFree, reference);
    postReferenceEvent(ee, JVMPI_EVENT_JNI_WEAK_GLOBALREF_FREE, reference, nullptr);
}

void jvmpiPostMonitorContendedEnter(ExecEnv* ee, Object* object) {
    TRACE_CALL(jvmpiPostMonitorContendedEnter, object);
    postMonitorEvent(ee, JVMPI_EVENT_MONITOR_CONTENDED_ENTER, object);
}

void jvmpiPostMonitorContendedEntered(ExecEnv* ee, Object* object) {
    TRACE_CALL(jvmpiPostMonitorContendedEntered, object);
    postMonitorEvent(ee, JVMPI_EVENT_MONITOR_CONTENDED_ENTERED, object);
}

void jvmpiPostMonitorContendedExit(ExecEnv* ee, Object* object) {
    TRACE_CALL(jvmpiPostMonitorContendedExit, object);
    postMonitorEvent(ee, JVMPI_EVENT_MONITOR_CONTENDED_EXIT, object);
}

void jvmpiPostMonitorWait(ExecEnv* ee, Object* object, int64_t timeout) {
    TRACE_CALL(jvmpiPostMonitorWait, object);
    postMonitorWaitEvent(ee, JVMPI_EVENT_MONITOR_WAIT, object, timeout);
}

void jvmpiPostMonitorWaited(ExecEnv* ee, Object* object, int64_t elapsed) {
    TRACE_CALL(jvmpiPostMonitorWaited, object);
    postMonitorWaitEvent(ee, JVMPI_EVENT_MONITOR_WAITED, object, elapsed);
}

void jvmpiPostRawMonitorContendedEnter(sys_thread_t* thread, sys_mon_t* monitor) {
    if (!wanted(JVMPI_EVENT_RAW_MONITOR_CONTENDED_ENTER)) return;
    TRACE_CALL(jvmpiPostRawMonitorContendedEnter, monitor);
    postRawMonitorEvent(JVMPI_EVENT_RAW_MONITOR_CONTENDED_ENTER, thread, monitor);
}

void jvmpiPostRawMonitorContendedEntered(sys_thread_t* thread, sys_mon_t* monitor) {
    if (!wanted(JVMPI_EVENT_RAW_MONITOR_CONTENDED_ENTERED)) return;
    TRACE_CALL(jvmpiPostRawMonitorContendedEntered, monitor);
    postRawMonitorEvent(JVMPI_EVENT_RAW_MONITOR_CONTENDED_ENTERED, thread, monitor);
}

void jvmpiPostRawMonitorContendedExit(sys_thread_t* thread, sys_mon_t* monitor) {
    if (!wanted(JVMPI_EVENT_RAW_MONITOR_CONTENDED_EXIT)) return;
    TRACE_CALL(jvmpiPostRawMonitorContendedExit, monitor);
    postRawMonitorEvent(JVMPI_EVENT_RAW_MONITOR_CONTENDED_EXIT, thread, monitor);
}

void jvmpiPostNativeMethodEntry(ExecEnv* ee, Object* receiver) {
    TRACE_CALL(jvmpiPostNativeMethodEntry, ee, receiver);
    // The method comes from the current frame, so the frame of the native method must be in place
    // before this call.
    MethodBlock* method = jvm.xe.xeCurrentMethod(ee);
    if (!method || divertedToMethodTrace(ee, method, receiver, 1)) return;
    if (extensionEnabled(kMethodSplit) && method->isNative()) {
        // Each number falls back separately, here to the standard event. `jvmpiPostMethodEntry`
        // falls back to 2004 and 2005 instead.
        postEntryPair(ee, method, receiver, preferred(kNativeEntry, JVMPI_EVENT_METHOD_ENTRY),
                      preferred(kNativeEntry2, JVMPI_EVENT_METHOD_ENTRY2));
    } else {
        postEntryPair(ee, method, receiver, JVMPI_EVENT_METHOD_ENTRY, JVMPI_EVENT_METHOD_ENTRY2);
    }
}

void jvmpiPostMethodExit(ExecEnv* ee, const void* result) {
    TRACE_CALL(jvmpiPostMethodExit, ee);
    // The frame of the returning method must still be the current one, or the exit would be
    // reported for its caller.
    MethodBlock* method = jvm.xe.xeCurrentMethod(ee);
    // The result goes to method trace only; the exit event carries just the method.
    if (!method || divertedToMethodTrace(ee, method, const_cast<void*>(result), 0)) return;
    TRACE(jvmpiPostMethodEvent, JVMPI_EVENT_METHOD_EXIT, method);
    postMethodRecord(ee, JVMPI_EVENT_METHOD_EXIT, method);
}

void jvmpiPostMethodEntry(ExecEnv* ee, Object* receiver, MethodBlock* method) {
    TRACE_CALL(jvmpiPostMethodEntry, ee, receiver, method);
    if (divertedToMethodTrace(ee, method, receiver, 1)) return;
    if (!extensionEnabled(kMethodSplit)) {
        postEntryPair(ee, method, receiver, JVMPI_EVENT_METHOD_ENTRY, JVMPI_EVENT_METHOD_ENTRY2);
    } else if (method->isNative()) {
        // The halves are chosen one by one: with 2011 on and 2012 off, 2011 goes out, followed by
        // 2005 if that is on.
        postEntryPair(ee, method, receiver, preferred(kNativeEntry, kCompiledEntry),
                      preferred(kNativeEntry2, kCompiledEntry2));
    } else {
        postEntryPair(ee, method, receiver, kCompiledEntry, kCompiledEntry2);
    }
}

void jvmpiPostEntryExt2007(ExecEnv* ee, Object* receiver, MethodBlock* method) {
    TRACE_CALL(jvmpiPostEntryExt2007, ee, receiver, method);
    postExtensionEntry(ee, receiver, method, kSecondKindEntry);
}

void jvmpiPostEntryExt2009(ExecEnv* ee, Object* receiver, MethodBlock* method) {
    TRACE_CALL(jvmpiPostEntryExt2009, ee, receiver, method);
    // Set before the diversion to method trace, so an entry that trace takes counts as well.
    jvmpiStickyExitFlag = 1;
    postExtensionEntry(ee, receiver, method, kThirdKindEntry);
}

// A method that the compiler library marks so reports no exit until the third kind of entry has been seen.
void jvmpiPostCompiledMethodExit(ExecEnv* ee, MethodBlock* method) {
    constexpr uint16_t kExitAfterThirdKind = 0x1000;
    TRACE_CALL(jvmpiPostCompiledMethodExit, ee, method);
    if (divertedToMethodTrace(ee, method, nullptr, 0)) return;
    if ((method->access & kExitAfterThirdKind) != 0 && jvmpiStickyExitFlag == 0) return;
    if (extensionEnabled(kMethodSplit)) {
        // With the split on there is no fallback: when 2006 is off nothing is posted, even if the
        // standard exit event is on.
        if (extensionEnabled(kCompiledExit)) postMethodRecord(ee, kCompiledExit, method);
    } else if (eventBit(JVMPI_EVENT_METHOD_EXIT)) {
        postMethodRecord(ee, JVMPI_EVENT_METHOD_EXIT, method);
    }
}

void jvmpiPostCompiledMethodLoad(const void* loadBlock) {
    TRACE_CALL(jvmpiPostCompiledMethodLoad, loadBlock);
    const auto* block = static_cast<const CompiledLoadBlock*>(loadBlock);
    TRACE(jvmpiCompiledMethodRecord, block->method, block->codeAddress);
    // The environment comes from the block, so the event goes to the thread named there and not to
    // one looked up here.
    JVMPI_Event event = eventOf(JVMPI_EVENT_COMPILED_METHOD_LOAD, threadOf(block->env));
    event.u.compiled_method_load = {methodIdOf(block->method), block->codeAddress, block->codeSize,
                                    block->lineTableSize, block->lineTable};
    post(event);
}

void jvmpiPostCompiledMethodUnload(MethodBlock* method) {
    TRACE_CALL(jvmpiPostCompiledMethodUnload, method);
    JVMPI_Event event = eventOf(JVMPI_EVENT_COMPILED_METHOD_UNLOAD, eeGetCurrentExecEnv());
    event.u.compiled_method_unload.method_id = methodIdOf(method);
    post(event);
}

void jvmpiPostJitEvent(void* record) {
    TRACE_CALL(jvmpiPostJitEvent, record);
    auto* jit = static_cast<JitRecord*>(record);
    ExecEnv* ee = eeGetCurrentExecEnv();
    TRACE(jvmpiJitRecord, jit->type, jit->flags);
    // Written before the record is used as an event, so it replaces whatever environment the
    // library left there.
    jit->env = envOf(ee);
    auto* event = static_cast<JVMPI_Event*>(record);
    // No flags means a finished event that can go out as it is.
    if (jit->flags == 0) {
        post(*event);
    } else if ((jit->flags & JitRecord::kDispatch) != 0) {
        // Dispatched records are built anew by the ordinary posters and so pass through the same
        // checks, method trace and pairing. Either number of a pair leads to the same poster: a
        // record of type 2008 goes the way of 2007 and may post both. A dispatched record of
        // another type posts nothing.
        if (jit->type == JVMPI_EVENT_OBJECT_ALLOC) {
            jvmpiBuildObjectAllocEvent(ee, jit->object, 0);
        } else if (jit->type == kSecondKindEntry || jit->type == kSecondKindEntry + 1) {
            jvmpiPostEntryExt2007(ee, jit->object, jit->method);
        } else if (jit->type == kThirdKindEntry || jit->type == kThirdKindEntry + 1) {
            jvmpiPostEntryExt2009(ee, jit->object, jit->method);
        }
    } else if ((jit->flags & JitRecord::kHoldObjects) != 0) {
        postHoldingObjects(ee, *event);
    }
}

void jvmpiPostInstructionStart(ExecEnv* ee, const uint8_t* pc, uint8_t opcode) {
    TRACE_CALL(jvmpiPostInstructionStart, ee, pc, opcode);
    // The posters below report these instructions together with their outcome, so posting them
    // here as well would give the agent two events.
    if (isBranchWithData(opcode)) return;
    postInstruction(ee, pc, [](auto&) {});
}

void jvmpiPostInstructionStartIf(ExecEnv* ee, const uint8_t* pc, uint8_t isTrue) {
    TRACE_CALL(jvmpiPostInstructionStartIf, ee, pc, isTrue);
    postInstruction(ee, pc, [&](auto& data) { data.if_info.is_true = isTrue; });
}

void jvmpiPostInstructionStartTableswitch(ExecEnv* ee, const uint8_t* pc, int32_t key, int32_t low, int32_t high) {
    TRACE_CALL(jvmpiPostInstructionStartTableswitch, ee, pc, key, low, high);
    // From these three the agent can work out the jump: a key from low to high selects a table
    // entry, and one outside takes the default.
    postInstruction(ee, pc, [&](auto& data) { data.tableswitch_info = {key, low, high}; });
}

void jvmpiPostInstructionStartLookupswitch(ExecEnv* ee, const uint8_t* pc, int32_t chosen, int32_t total) {
    TRACE_CALL(jvmpiPostInstructionStartLookupswitch, ee, pc, chosen, total);
    // Both numbers are passed on as given. Unlike the table form, this record does not carry the
    // key.
    postInstruction(ee, pc, [&](auto& data) { data.lookupswitch_info = {chosen, total}; });
}
