// The monitoring interface's table, its registrations and the posting of its events.
//
// A registration is one record per pair of callback and user data, with a flag per event; records are appended in the
// order of first registration and never freed, so the list can be read without the lock. The count of each event,
// which posting components test without the lock, is the number of records with its flag set. A count is one byte, so
// the 256th registration of an event is refused rather than wrapping the count to 0.

#include <cstring>

#include "instance.h"
#include "jvmmi.h"

#include "classes/class_model.h"
#include "core/print.h"
#include "diagnostics/tool_events.h"
#include "java_objects.h"
#include "platform/host.h"
#include "text/text.h"
#include "threads/exec_env.h"
#include "trace/profiling.h"

uint8_t jvmmiEventCounts[23];

int JNICALL jvmmiEnumerateOver(JNIEnv* env, int kind, int count, JvmmiCallback callback, void* userData);

namespace {

constexpr int kEventCount = 23;
constexpr int kHeapDumpRequest = JVMMI_EVENT_HEAPDUMP_REQUEST;
constexpr int kHeapDumpRequestIndex = 22;
constexpr int kAlreadyDone = 999;
constexpr uint8_t kMostRegistrations = 255;

struct JvmmiRegistration {
    JvmmiCallback callback;
    void* userData;
    uint8_t enabled[kEventCount];
    JvmmiRegistration* next;
};

JvmmiInterface interfaceTable;
JvmmiRegistration* registrations;
sys_mon_t* monitorLock;
bool initialised;

int indexOf(int event) {
    if (event >= 0 && event < kHeapDumpRequestIndex) return event;
    return event == kHeapDumpRequest ? kHeapDumpRequestIndex : -1;
}

// 1 when the host took or gave back the monitor.
int jvmmiLock(ExecEnv* ee) {
    TRACE_FUNCTION(jvmmiLock, ee);
    return traced(ee && sysMonitorEnter(ee->hostThread(), monitorLock) == kSysOk ? 1 : 0);
}

int jvmmiUnlock(ExecEnv* ee) {
    TRACE_FUNCTION(jvmmiUnlock, ee);
    return traced(sysMonitorExit(ee->hostThread(), monitorLock) == kSysOk ? 1 : 0);
}

JvmmiRegistration* find(JvmmiCallback callback, void* userData) {
    for (JvmmiRegistration* at = registrations; at; at = at->next) {
        if (at->callback == callback && at->userData == userData) return at;
    }
    return nullptr;
}

// With the monitor held.
int jvmmiAddRegistration(ExecEnv*, int index, JvmmiCallback callback, void* userData) {
    TRACE_FUNCTION(jvmmiAddRegistration, index, callback, userData);
    if (JvmmiRegistration* record = find(callback, userData)) {
        if (record->enabled[index]) return traced(kAlreadyDone);
        if (jvmmiEventCounts[index] == kMostRegistrations) return traced(-1);
        record->enabled[index] = 1;
        return traced(0);
    }
    if (jvmmiEventCounts[index] == kMostRegistrations) return traced(-1);
    auto* record = static_cast<JvmmiRegistration*>(sysCalloc(1, sizeof(JvmmiRegistration)));
    if (!record) return traced(-1);
    record->callback = callback;
    record->userData = userData;
    record->enabled[index] = 1;
    JvmmiRegistration** last = &registrations;
    while (*last) last = &(*last)->next;
    *last = record;
    return traced(0);
}

int jvmmiRemoveRegistration(ExecEnv*, int index, JvmmiCallback callback, void* userData) {
    TRACE_FUNCTION(jvmmiRemoveRegistration, index, callback, userData);
    JvmmiRegistration* record = find(callback, userData);
    if (!record || !record->enabled[index]) return traced(kAlreadyDone);
    record->enabled[index] = 0;
    return traced(0);
}

int changeRegistration(JNIEnv* env, JvmmiCallback callback, void* userData, int event, bool enable) {
    const int index = indexOf(event);
    ExecEnv* ee = reinterpret_cast<ExecEnv*>(env);
    if (index < 0 || !callback || ee != eeGetCurrentExecEnv() || !jvmmiLock(ee)) return -1;
    int result = enable ? jvmmiAddRegistration(ee, index, callback, userData)
                        : jvmmiRemoveRegistration(ee, index, callback, userData);
    if (result == 0) jvmmiEventCounts[index] += enable ? 1 : -1;
    jvmmiUnlock(ee);
    return result == kAlreadyDone ? 0 : result;
}

int JNICALL jvmmiEnableEvent(JNIEnv* env, JvmmiCallback callback, void* userData, int event) {
    TRACE_FUNCTION(jvmmiEnableEvent, callback, userData, event);
    return traced(changeRegistration(env, callback, userData, event, true));
}

int JNICALL jvmmiDisableEvent(JNIEnv* env, JvmmiCallback callback, void* userData, int event) {
    TRACE_FUNCTION(jvmmiDisableEvent, callback, userData, event);
    return traced(changeRegistration(env, callback, userData, event, false));
}

// The result of the last callback called decides alone.
int postEvent(ExecEnv* ee, JvmmiEvent& event) {
    TRACE_CALL(jvmmiPostEvent, event.event_type);
    event.env = reinterpret_cast<JNIEnv*>(ee);
    const int index = indexOf(event.event_type);
    int last = 0;
    if (!jvmmiLock(ee)) return 0;
    for (JvmmiRegistration* at = registrations; at; at = at->next) {
        if (at->enabled[index]) last = at->callback(event.env, &event, at->userData, jvmmiThreadIdent(ee));
    }
    jvmmiUnlock(ee);
    return event.event_type == JVMMI_EVENT_THREAD_CREATION_REQUESTED && last != 0 ? -1 : 0;
}

JvmmiEvent eventOf(int type) {
    JvmmiEvent event{};
    event.event_type = type;
    return event;
}

int postSimple(ExecEnv* ee, int type) {
    JvmmiEvent event = eventOf(type);
    return postEvent(ee, event);
}

void postThread(ExecEnv* ee, int type, ExecEnv* subject, ExecEnv* child) {
    char name[kJvmmiThreadNameSize];
    JvmmiEvent event = eventOf(type);
    event.u.thread = {jvmmiThreadId(subject), subject->creator, child, jvmmiThreadName(subject, name)};
    postEvent(ee, event);
}

void postClass(ExecEnv* ee, int type, ClassBlock* clazz) {
    JvmmiEvent event = eventOf(type);
    event.u.class_load = {const_cast<char*>(clazz->name), const_cast<char*>(clazz->sourceFile), clazz->interfaceCount,
                          clazz->methodCount, clazz->fieldCount};
    postEvent(ee, event);
}

void postHeap(ExecEnv* ee, int type, const JvmmiHeapInfo& heap, bool complete) {
    JvmmiEvent event = eventOf(type);
    heap_info& info = event.u.heap;
    info = {static_cast<int>(heap.heap), heap.oldSize, heap.newSize, heap.freeBytes,
            static_cast<int>(heap.collectionCount), static_cast<int>(heap.allocationFailureCount)};
    if (complete) {
        info.percentage_time_in_gc = heap.percentTimeInCollection;
        info.percentage_time_over_ten_gc = heap.percentTimeOverTenCollections;
        info.largest_free_chunk = heap.largestFreeChunk;
        info.mark_time = static_cast<int>(heap.markMillis);
        info.sweep_time = static_cast<int>(heap.sweepMillis);
        info.compact_time = static_cast<int>(heap.compactMillis);
    }
    postEvent(ee, event);
}

}  // namespace

JvmmiLockScope::JvmmiLockScope(ExecEnv* ee) : ee_(ee), held_(monitorLock && jvmmiLock(ee)) {}
JvmmiLockScope::~JvmmiLockScope() {
    if (held_) jvmmiUnlock(ee_);
}

int jvmmiThreadIdent(ExecEnv* ee) { return static_cast<int32_t>(ee->lockIdent) >> 16; }

ExecEnv* jvmmiThreadId(ExecEnv* ee) {
    TRACE_FUNCTION(jvmmiThreadId, ee);
    return traced(ee);
}

char* jvmmiThreadName(ExecEnv* ee, char (&name)[kJvmmiThreadNameSize]) {
    char rendered[256];
    name[0] = '\0';
    if (ee->threadObject) {
        const char* text = obj2cstr(JavaThread::from(ee->threadObject)->name, rendered, sizeof rendered);
        std::strncat(name, text, sizeof name - 1);
    }
    return name;
}

int jvmmiPost(ExecEnv* ee, JvmmiEvent& event) { return postEvent(ee, event); }

namespace {

// A monitor that cannot be had leaves the table unmade, and the next request tries again.
bool jvmmiInitInterface() {
    TRACE_FUNCTION(jvmmiInitInterface);
    std::memset(jvmmiEventCounts, 0, sizeof jvmmiEventCounts);
    interfaceTable = {jvmmiEnableEvent, jvmmiDisableEvent, jvmmiEnumerateOver};
    registrations = nullptr;
    monitorLock = static_cast<sys_mon_t*>(sysCalloc(1, sysMonitorSizeof()));
    if (!monitorLock) return traced(false);
    sysMonitorInit(monitorLock);
    initialised = true;
    return traced(true);
}

}  // namespace

void* jvmmiGetInterface(void*) {
    TRACE_FUNCTION(jvmmiGetInterface);
    if (!initialised && !jvmmiInitInterface()) return traced(static_cast<void*>(nullptr));
    return traced(static_cast<void*>(&interfaceTable));
}

void jvmmiDumpCallbacks(int index, char* buffer, size_t size) {
    TRACE_CALL(jvmmiDumpCallbacks, index, size);
    size_t total = std::strlen(buffer);
    bool first = true;
    for (JvmmiRegistration* at = registrations; at; at = at->next) {
        if (!at->enabled[index]) continue;
        char piece[32];
        const int length = jio_snprintf(piece, sizeof piece, first ? "0x%p" : ", 0x%p", at->callback);
        first = false;
        total += static_cast<size_t>(length);
        if (total >= size) return;
        std::strcat(buffer, piece);
    }
}

bool jvmmiPostThreadCreationRequested(ExecEnv* ee) {
    TRACE_CALL(jvmmiPostThreadCreationRequested);
    char name[kJvmmiThreadNameSize];
    JvmmiEvent event = eventOf(JVMMI_EVENT_THREAD_CREATION_REQUESTED);
    event.u.thread = {jvmmiThreadId(ee), ee->creator, nullptr, jvmmiThreadName(ee, name)};
    return postEvent(ee, event) == 0;
}

void jvmmiPostJVMInitDone(ExecEnv* ee) {
    TRACE_CALL(jvmmiPostJVMInitDone);
    postSimple(ee, JVMMI_EVENT_JVM_INIT_DONE);
}

void jvmmiPostJVMShutdown(ExecEnv* ee) {
    TRACE_CALL(jvmmiPostJVMShutdown);
    postSimple(ee, JVMMI_EVENT_JVM_SHUTDOWN);
}

void jvmmiPostHeapDumpRequest(ExecEnv* ee) {
    TRACE_CALL(jvmmiPostHeapDumpRequest);
    jio_fprintf(stderr, "JVMCI076: JVM is requesting a Heap Dump.\n");
    postSimple(ee, kHeapDumpRequest);
    jio_fprintf(stderr, "JVMCI077: Heap Dump complete.\n");
}

void jvmmiPostJVMReset(ExecEnv* ee, uint32_t resetCount, int result) {
    TRACE_CALL(jvmmiPostJVMReset, resetCount, result);
    JvmmiEvent event = eventOf(JVMMI_EVENT_JVM_RESET);
    event.u.reset = {static_cast<int>(resetCount), result};
    postEvent(ee, event);
}

void jvmmiPostThreadCreated(ExecEnv* creator, ExecEnv* created) {
    TRACE_CALL(jvmmiPostThreadCreated, created);
    postThread(creator, JVMMI_EVENT_THREAD_CREATED, creator, created);
}

void jvmmiPostThreadStart(ExecEnv* ee) {
    TRACE_CALL(jvmmiPostThreadStart);
    postThread(ee, JVMMI_EVENT_THREAD_START, ee, nullptr);
}

void jvmmiPostThreadStop(ExecEnv* ee) {
    TRACE_CALL(jvmmiPostThreadStop);
    postThread(ee, JVMMI_EVENT_THREAD_STOP, ee, nullptr);
}

void jvmmiPostClassLoad(ExecEnv* ee, ClassBlock* clazz) {
    TRACE_CALL(jvmmiPostClassLoad, clazz->name);
    postClass(ee, JVMMI_EVENT_CLASS_LOAD, clazz);
}

void jvmmiPostClassUnload(ExecEnv* ee, ClassBlock* clazz) {
    TRACE_CALL(jvmmiPostClassUnload, clazz->name);
    postClass(ee, JVMMI_EVENT_CLASS_UNLOAD, clazz);
}

void jvmmiPostGCStart(ExecEnv* ee, const JvmmiHeapInfo& heap) {
    TRACE_CALL(jvmmiPostGCStart);
    postHeap(ee, JVMMI_EVENT_GC_START, heap, false);
}

void jvmmiPostGCFinish(ExecEnv* ee, const JvmmiHeapInfo& heap) {
    TRACE_CALL(jvmmiPostGCFinish);
    postHeap(ee, JVMMI_EVENT_GC_FINISH, heap, true);
}

void jvmmiPostHeapSize(ExecEnv* ee, const JvmmiHeapInfo& heap) {
    TRACE_CALL(jvmmiPostHeapSize);
    postHeap(ee, JVMMI_EVENT_HEAP_SIZE, heap, false);
}

void jvmmiPostHeapFull(ExecEnv* ee, const JvmmiHeapInfo& heap) {
    TRACE_CALL(jvmmiPostHeapFull);
    postHeap(ee, JVMMI_EVENT_HEAP_FULL, heap, false);
}

void jvmmiPostHeapLow(ExecEnv* ee, const JvmmiHeapInfo& heap) {
    TRACE_CALL(jvmmiPostHeapLow);
    postHeap(ee, JVMMI_EVENT_HEAP_LOW, heap, false);
}

void jvmmiPostAreaAlloc(ExecEnv* ee, uint32_t bytes) {
    TRACE_CALL(jvmmiPostAreaAlloc, bytes);
    JvmmiEvent event = eventOf(JVMMI_EVENT_AREA_ALLOC);
    event.u.alloc.alloc_bytes = bytes;
    postEvent(ee, event);
}

void jvmmiPostOutOfMemory(ExecEnv* ee, const char* message, uint32_t allocatedBytes, uint32_t collectionCount,
                          uint32_t maxHeapSize, uint32_t freeListBytes) {
    TRACE_CALL(jvmmiPostOutOfMemory, message);
    JvmmiEvent event = eventOf(JVMMI_EVENT_OUT_OF_MEMORY);
    const char* detail = message && *message ? message : "java.lang.OutOfMemoryError";
    event.u.memory_exception = {const_cast<char*>(detail), static_cast<long>(allocatedBytes),
                                static_cast<int>(collectionCount), maxHeapSize, freeListBytes};
    postEvent(ee, event);
}

void jvmmiPostGCMarkStart(ExecEnv* ee, uint32_t freeBytes, float expectedFree, uint32_t kickoffThreshold) {
    TRACE_CALL(jvmmiPostGCMarkStart, freeBytes, kickoffThreshold);
    JvmmiEvent event = eventOf(JVMMI_EVENT_GC_MARK_START);
    event.u.mark = {freeBytes, static_cast<size_t>(expectedFree), kickoffThreshold};
    postEvent(ee, event);
}

void jvmmiPostGCMarkStackOverflow(ExecEnv* ee, uint32_t overflowCount) {
    TRACE_CALL(jvmmiPostGCMarkStackOverflow, overflowCount);
    JvmmiEvent event = eventOf(JVMMI_EVENT_GC_MARK_STACK_OVERFLOW);
    event.u.mark_stack_overflow.overflow_counter = static_cast<int>(overflowCount);
    postEvent(ee, event);
}

void jvmmiPostGCCompact(ExecEnv* ee, int action, int reason, uint32_t count) {
    TRACE_CALL(jvmmiPostGCCompact, action, reason, count);
    JvmmiEvent event = eventOf(JVMMI_EVENT_GC_COMPACT);
    event.u.compact = {action, reason, static_cast<int>(count)};
    postEvent(ee, event);
}

void jvmmiPostObjectReferences(ExecEnv* ee, int moreFollow, char* references, char* header) {
    TRACE_CALL(jvmmiPostObjectReferences, moreFollow);
    JvmmiEvent event = eventOf(JVMMI_EVENT_OBJECT_REFERENCES);
    event.u.references = {moreFollow, references, header};
    postEvent(ee, event);
}

void jvmmiPostHeapdump(ExecEnv* ee, const char* reason) {
    TRACE_CALL(jvmmiPostHeapdump, reason);
    JvmmiEvent event = eventOf(JVMMI_EVENT_HEAPDUMP);
    event.u.heapdump.reason = const_cast<char*>(reason);
    postEvent(ee, event);
}

void jvmmiPostGCObjectEnumerate(ExecEnv* ee, int checked, uint32_t collected, uint32_t transient, uint32_t system,
                                uint32_t acsClasses, uint32_t cached) {
    TRACE_CALL(jvmmiPostGCObjectEnumerate, checked);
    JvmmiEvent event = eventOf(JVMMI_EVENT_GC_OBJECT_ENUMERATE);
    event.u.object_enumeration = {checked ? 1 : 0,          static_cast<int>(collected),  static_cast<int>(transient),
                                  static_cast<int>(system), static_cast<int>(acsClasses), static_cast<int>(cached)};
    postEvent(ee, event);
}
