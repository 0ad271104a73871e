// The profiler's dumps: heap, object and monitor dumps in the interface's byte formats, and the conversion of object
// IDs. Every writer advances the cursor by the size of its item and copies the bytes only while they fit, so a pass
// over too small a buffer still counts the size that it needs. Multi-byte numbers are big-endian; IDs are in the
// machine's own order.

#include <cstring>

#include "jvmpi_state.h"

#include "classes/class_context.h"
#include "classes/class_model.h"
#include "classes/classes.h"
#include "classes/constant_pool.h"
#include "engine/java_stack.h"
#include "locks/locks.h"
#include "storage/object.h"
#include "storage/storage.h"
#include "text/text.h"
#include "threads/threads.h"
#include "trace/profiling.h"

namespace jvmpi {
namespace {

// Serves three kinds of request, for a monitor, heap or single-object dump, by running record
// writers over a buffer and starting again with a larger one until a pass fits. Each request
// pushes a dump context, and the writers find it at the top of a global stack instead of taking it
// as a parameter. A heap dump gets its records from a collection, through the recorders at the end
// of the file; the other two call the writers themselves. The buffer is freed as soon as the agent
// returns, so the pointers in an event hold only during that call.
constexpr size_t kTraceCapacity = 1024;
constexpr size_t kWaiterCapacity = 1000;
constexpr size_t kMonitorDumpFirstSize = 256 * 1024;
// Selects another form of the monitor records, with statistics and a name in place of owner and
// thread lists, and another event type.
constexpr int kExtendedLevel = 3;

// State of one dump request. Call frames and thread statuses can share the buffer with the
// records; `begin` marks where the records start.
struct JvmpiDumpContext {
    uint8_t* cursor;
    uint8_t* limit;
    jint traceCount;
    JVMPI_CallTrace traces[kTraceCapacity];
    uint8_t* begin;
    int level;
    JvmpiDumpContext* previous;
    bool written;  // some record writer ran: the collection that writes the heap dump took place

    // Strict, as in `advance`: an item that would end exactly at the limit does not fit, so N
    // bytes need a buffer of N + 1.
    bool fits(size_t size) const { return cursor + size < limit; }
};

// Dumps nest: one requested from an agent's handler of another dump writes into a context of its own.
JvmpiDumpContext firstDumpContext;
// Null when no dump is under way. The byte writers use it unchecked, so they may run only between
// a push and its pop.
JvmpiDumpContext* jvmpiDumpContextStack;

// -1 without memory for a nested context.
int jvmpiPushDumpContext() {
    JvmpiDumpContext* context = jvmpiDumpContextStack
                                    ? static_cast<JvmpiDumpContext*>(sysCalloc(1, sizeof(JvmpiDumpContext)))
                                    : &firstDumpContext;
    // The stack is still untouched here, so an outer dump goes on with its own context.
    if (!context) return -1;
    *context = {};
    context->previous = jvmpiDumpContextStack;
    jvmpiDumpContextStack = context;
    return 0;
}

// -1 when no dump is under way.
int jvmpiPopDumpContext() {
    JvmpiDumpContext* context = jvmpiDumpContextStack;
    if (!context) return -1;
    jvmpiDumpContextStack = context->previous;
    if (context != &firstDumpContext) sysFree(context);
    return 0;
}

// Pops only what it pushed: a pop after a failed push would take away the context of the outer
// dump.
class ContextScope : NonCopyable {
public:
    ContextScope() : pushed_(jvmpiPushDumpContext() == 0) {}
    ~ContextScope() {
        if (pushed_) jvmpiPopDumpContext();
    }
    bool pushed() const { return pushed_; }

private:
    bool pushed_;
};

// Reserves the next `size` bytes. Null means that the item is only counted; the cursor has moved
// all the same, so later items of the pass get null too. In a 10-byte buffer with the cursor at 6,
// an item of 3 is written, but one of 4 would end at 10 and is not.
uint8_t* advance(size_t size) {
    uint8_t* at = jvmpiDumpContextStack->cursor;
    jvmpiDumpContextStack->cursor += size;
    return jvmpiDumpContextStack->cursor < jvmpiDumpContextStack->limit ? at : nullptr;
}

void jvmpiDumpWriteBytes(const void* bytes, size_t size) {
    TRACE_CALL(jvmpiDumpWriteBytes, bytes, size);
    if (uint8_t* at = advance(size)) std::memcpy(at, bytes, size);
}

void jvmpiDumpWriteU1(uint32_t value) {
    TRACE_CALL(jvmpiDumpWriteU1, value);
    if (uint8_t* at = advance(1)) *at = static_cast<uint8_t>(value);
}

void jvmpiDumpWriteU2(uint32_t value) {
    TRACE_CALL(jvmpiDumpWriteU2, value);
    if (uint8_t* at = advance(2)) {
        at[0] = static_cast<uint8_t>(value >> 8);
        at[1] = static_cast<uint8_t>(value);
    }
}

void jvmpiDumpWriteU4(uint32_t value) {
    TRACE_CALL(jvmpiDumpWriteU4, value);
    if (uint8_t* at = advance(4)) {
        for (int i = 0; i < 4; i++) at[i] = static_cast<uint8_t>(value >> (24 - 8 * i));
    }
}

// The high word goes first, which keeps the whole number big-endian. The halves are reserved
// separately, so a nearly full buffer may take one without the other; such a pass does not fit and
// is repeated.
void jvmpiDumpWriteU8(uint64_t value) {
    TRACE_CALL(jvmpiDumpWriteU8, value);
    jvmpiDumpWriteU4(static_cast<uint32_t>(value >> 32));
    jvmpiDumpWriteU4(static_cast<uint32_t>(value));
}

void jvmpiDumpWriteId(const void* id) {
    TRACE_CALL(jvmpiDumpWriteId, id);
    const uintptr_t value = reinterpret_cast<uintptr_t>(id);
    jvmpiDumpWriteBytes(&value, sizeof value);
}

// Takes room for call frames from the dump buffer itself. The size is rounded up to a multiple of
// eight, 20 to 24 for instance, so that blocks laid one after another keep their alignment. Null
// when they do not fit.
void* jvmpiDumpAllocFrames(size_t size) {
    TRACE_FUNCTION(jvmpiDumpAllocFrames, size);
    const size_t rounded = (size + 7) & ~size_t{7};
    return traced(static_cast<void*>(advance(rounded)));
}

// Only the first root or object record of a pass sets `begin`, so call frames reserved before it
// stay outside the range of records.
void markBegin() {
    jvmpiDumpContextStack->written = true;
    if (!jvmpiDumpContextStack->begin) jvmpiDumpContextStack->begin = jvmpiDumpContextStack->cursor;
}

// The bytes that a value of this signature takes in a dump at the level, and its writer.
size_t valueSize(char type, int level) {
    // References count at every level, primitives only from level 2. With 4-byte pointers, an int
    // and an Object field take 4 bytes at level 1 and 8 at level 2.
    if (type == 'L' || type == '[') return sizeof(void*);
    if (level < 2) return 0;
    switch (type) {
        case 'B':
        case 'Z': return 1;
        case 'C':
        case 'S': return 2;
        case 'D':
        case 'J': return 8;
        default: return 4;
    }
}

void writeValue(char type, const uint32_t* slot, int level) {
    switch (valueSize(type, level)) {
        case 0: return;
        case 1: jvmpiDumpWriteU1(*slot); return;
        case 2: jvmpiDumpWriteU2(*slot); return;
        // Slot 0 holds the low word and slot 1 the high word: slots {1, 0} give the number 1.
        case 8: jvmpiDumpWriteU8(uint64_t{slot[1]} << 32 | slot[0]); return;
        default:
            // Four bytes may be a reference or a number, and the two differ in byte order, so the
            // signature has to decide again.
            if (type == 'L' || type == '[') {
                jvmpiDumpWriteId(reinterpret_cast<const void*>(*slot));
            } else {
                jvmpiDumpWriteU4(*slot);
            }
    }
}

template <typename Visit>
void forEachInstanceField(ClassBlock* clazz, Visit visit) {
    // The class's own fields come first, then those of each superclass. This is the order of the
    // values in an instance record, so a change here changes the format.
    for (ClassBlock* at = clazz; at; at = at->superclass) {
        for (FieldBlock& field : at->declaredFields()) {
            if (!field.isStatic()) visit(field);
        }
    }
}

// The size stands before the values, so the fields are walked twice, and both walks must use the
// same fields and level. With 4-byte pointers, an object with one int and one reference at level 2
// takes 1 + 4 + 4 + 4 + 8 = 21 bytes.
void jvmpiDumpInstance(Object* object, ClassBlock* clazz) {
    const int level = jvmpiDumpContextStack->level;
    size_t size = 0;
    forEachInstanceField(clazz, [&](FieldBlock& field) { size += valueSize(field.signature[0], level); });
    jvmpiDumpWriteU1(JVMPI_GC_INSTANCE_DUMP);
    jvmpiDumpWriteId(object);
    jvmpiDumpWriteId(clazz);
    jvmpiDumpWriteU4(static_cast<uint32_t>(size));
    forEachInstanceField(clazz, [&](FieldBlock& field) {
        writeValue(field.signature[0], &object->fieldAt<uint32_t>(static_cast<uint32_t>(field.location)), level);
    });
}

// The direct interfaces, then the resolved classes and strings of the constant pool, each with its index.
void writeConstants(ClassBlock* clazz) {
    const ConstantPool* pool = clazz->constantPool;
    if (!pool) {
        jvmpiDumpWriteU2(0);
        return;
    }
    for (uint16_t index : std::span(clazz->interfaceIndexes, clazz->interfaceCount)) {
        if (pool->tag(index) == ConstantTag::Class) {
            // An unresolved interface keeps its place with a null ID. The record does not say how
            // many interfaces there are.
            jvmpiDumpWriteId(pool->isResolved(index) ? pool->load(index).clazz : nullptr);
        }
    }
    const uint32_t count = clazz->constantPoolCount;
    // The counting loop and the writing loop share this test, because the count goes in front of
    // the entries and must agree with them.
    auto isResolvedValue = [&](uint32_t index) {
        const ConstantTag tag = pool->tag(index);
        return (tag == ConstantTag::Class || tag == ConstantTag::String) && pool->isResolved(index);
    };
    uint32_t resolved = 0;
    for (uint32_t index = 1; index < count; index++) resolved += isResolvedValue(index);
    jvmpiDumpWriteU2(resolved);
    for (uint32_t index = 1; index < count; index++) {
        if (!isResolvedValue(index)) continue;
        jvmpiDumpWriteU2(index);
        // Strings go out under the same type code as classes; both are written as IDs.
        jvmpiDumpWriteU1(JVMPI_CLASS);
        jvmpiDumpWriteId(pool->load(index).clazz);
    }
}

// A shared class whose mirror this thread's machine has not made is left out.
void jvmpiDumpClass(ExecEnv* ee, ClassBlock* clazz) {
    if (!hasContext(ee, clazz)) return;
    ClassContext& context = contextOf(ee, clazz);
    jvmpiDumpWriteU1(JVMPI_GC_CLASS_DUMP);
    jvmpiDumpWriteId(clazz);
    jvmpiDumpWriteId(clazz->superclass);
    jvmpiDumpWriteId(context.loader);
    jvmpiDumpWriteId(context.definerData);
    jvmpiDumpWriteId(context.protectionDomain);
    jvmpiDumpWriteId(clazz->javaName);
    jvmpiDumpWriteId(nullptr);
    jvmpiDumpWriteU4(clazz->instanceSize);
    writeConstants(clazz);
    // Static values follow in declared order with no count in front. Below level 2 the primitive
    // ones write nothing, which leaves the references.
    for (FieldBlock& field : clazz->declaredFields()) {
        if (field.isStatic())
            writeValue(field.signature[0], staticAddress<uint32_t>(ee, &field), jvmpiDumpContextStack->level);
    }
}

void jvmpiDumpObjectArray(Object* array) {
    jvmpiDumpWriteU1(JVMPI_GC_OBJ_ARRAY_DUMP);
    jvmpiDumpWriteId(array);
    jvmpiDumpWriteU4(array->length);
    jvmpiDumpWriteId(array->elementClass());
    for (uint32_t i = 0; i < array->length; i++) jvmpiDumpWriteId(array->references()[i]);
}

void jvmpiDumpPrimitiveArray(Object* array, ArrayType type) {
    jvmpiDumpWriteU1(JVMPI_GC_PRIM_ARRAY_DUMP);
    jvmpiDumpWriteId(array);
    jvmpiDumpWriteU4(array->length);
    jvmpiDumpWriteU1(static_cast<uint32_t>(type));
    // Below level 2 the record ends after the type, so the reader learns the length but not the
    // contents. A char array of length 3 adds 6 bytes at level 2.
    if (jvmpiDumpContextStack->level < 2) return;
    for (uint32_t i = 0; i < array->length; i++) {
        switch (type) {
            case ArrayType::Boolean:
            case ArrayType::Byte: jvmpiDumpWriteU1(array->data<uint8_t>()[i]); break;
            case ArrayType::Char:
            case ArrayType::Short: jvmpiDumpWriteU2(array->data<uint16_t>()[i]); break;
            case ArrayType::Double:
            case ArrayType::Long: jvmpiDumpWriteU8(array->data<uint64_t>()[i]); break;
            default: jvmpiDumpWriteU4(array->data<uint32_t>()[i]);
        }
    }
}

// Null when the thread has no trace, for example because the table was already full when its turn
// came.
const JVMPI_CallTrace* traceOf(const void* env) {
    for (jint i = 0; i < jvmpiDumpContextStack->traceCount; i++) {
        if (jvmpiDumpContextStack->traces[i].env_id == env) return &jvmpiDumpContextStack->traces[i];
    }
    return nullptr;
}

// ---- The monitor dump ----

struct MonitorDumpTables {
    ExecEnv* byIdent[32767];
    sys_thread_t* entering[kWaiterCapacity];
    sys_thread_t* waiting[kWaiterCapacity];
};

// The count written is the cut one, so it agrees with the IDs behind it: of 1200 waiting threads,
// 1000 are counted and listed.
void writeThreads(sys_thread_t** threads, int count) {
    const int written = count < static_cast<int>(kWaiterCapacity) ? count : static_cast<int>(kWaiterCapacity);
    jvmpiDumpWriteU4(static_cast<uint32_t>(written));
    for (int i = 0; i < written; i++) jvmpiDumpWriteId(ExecEnv::of(threads[i]));
}

// Threads waiting to enter come before those waiting to be notified, in both forms of the record, so that a reader
// can tell them apart.
void jvmpiDumpMonitorRecord(ExecEnv* ee, sys_mon_t* monitor, int kind, const void* subject, MonitorDumpTables& tables) {
    SysMonitorInfo info{};
    info.enteringThreads = tables.entering;
    info.waitingThreads = tables.waiting;
    info.enteringCapacity = info.waitingCapacity = static_cast<int>(kWaiterCapacity);
    sysMonitorGetInfo(monitor, &info);
    if (jvmpiDumpContextStack->level == kExtendedLevel) {
        // At this level the walks pass monitors on without looking at the subject, so those that
        // have none end here.
        if (!subject) return;
        jvmpiDumpWriteU1(kind);
        jvmpiDumpWriteU1(sysMonitorInUse(monitor) ? 1 : 0);
        const SysMonitorStatistics& statistics = info.statistics;
        for (uint32_t value : {statistics.entries, statistics.nestedEntries, statistics.contendedEntries,
                               statistics.waits, statistics.notifications}) {
            jvmpiDumpWriteU4(value);
        }
        jvmpiDumpWriteU8(static_cast<uint64_t>(statistics.heldNanoseconds));
        // The subject of a raw monitor is its name, so its own address serves as the ID; a Java
        // monitor goes by its object.
        jvmpiDumpWriteId(kind == JVMPI_MONITOR_RAW ? static_cast<const void*>(monitor) : subject);
        const char* name = kind == JVMPI_MONITOR_RAW
                               ? static_cast<const char*>(subject)
                               : obj2cstrStatic(const_cast<Object*>(static_cast<const Object*>(subject)));
        // The terminating zero is part of the record, and a missing name is written as that single
        // byte.
        jvmpiDumpWriteBytes(name ? name : "", name ? std::strlen(name) + 1 : 1);
        return;
    }
    jvmpiDumpWriteU1(kind);
    // For a raw monitor this is the address of the name, not its text, and the monitor's own ID
    // follows.
    jvmpiDumpWriteId(subject);
    if (kind == JVMPI_MONITOR_RAW) jvmpiDumpWriteId(monitor);
    Object* object = jvm.lk.lkGetMonitorObject(nullptr, monitor);
    ObjectLockInfo lock{};
    if (object) jvm.lk.lkGetObjectLockInfo(nullptr, object, &lock);
    // A lock that is not inflated has its owner in the object's lock information, so that is asked
    // before the host monitor.
    if (object && !lock.inflated && lock.owner != 0) {
        // The ident is the 15 bits from bit 16 up: an owner word of 0x00050000 gives 5, the index
        // under which the thread walk filed the thread.
        const uint32_t ident = lock.owner >> 16 & 0x7fff;
        jvmpiDumpWriteId(tables.byIdent[ident]);
        jvmpiDumpWriteU4(static_cast<uint32_t>(lock.entryCount));
    } else if (info.owner) {
        jvmpiDumpWriteId(ExecEnv::of(info.owner));
        jvmpiDumpWriteU4(static_cast<uint32_t>(info.entryCount));
    } else {
        // A monitor without an owner still writes both items, so the shape of the record stays the
        // same.
        jvmpiDumpWriteId(nullptr);
        jvmpiDumpWriteU4(0);
    }
    writeThreads(tables.entering, info.enteringCount);
    writeThreads(tables.waiting, info.waitingCount);
    (void)ee;
}

struct MonitorWalk {
    ExecEnv* ee;
    MonitorDumpTables* tables;
};

// Files each thread under its lock ident, and records its call trace for the standard form.
int jvmpiMonitorDumpThreadCallback(sys_thread_t* thread, void* argument) {
    auto* tables = static_cast<MonitorDumpTables*>(argument);
    ExecEnv* target = ExecEnv::of(thread);
    const uint32_t ident = target->lockIdent >> 16 & 0x7fff;
    if (ident < std::size(tables->byIdent)) tables->byIdent[ident] = target;
    // The extended form reports no traces. A thread without a Thread object is filed in the table
    // but gets no trace either.
    if (jvmpiDumpContextStack->level != kExtendedLevel && target->threadObject) jvmpiRecordThreadTraces(target);
    return kSysOk;
}

void jvmpiDumpJavaMonitorCallback(sys_mon_t* monitor, Object** object, int32_t, void* argument) {
    auto* walk = static_cast<MonitorWalk*>(argument);
    // The extended form takes idle monitors too; the standard form wants a monitor in use with a
    // valid object. Null is tested before the object is handed to the validity check.
    const bool dumped = jvmpiDumpContextStack->level == kExtendedLevel
                        || (sysMonitorInUse(monitor) && *object && jvm.st.stIsValidObject(walk->ee, *object));
    if (dumped) jvmpiDumpMonitorRecord(walk->ee, monitor, JVMPI_MONITOR_JAVA, *object, *walk->tables);
}

void jvmpiDumpRawMonitorCallback(sys_mon_t* monitor, const char* name, void* argument) {
    auto* walk = static_cast<MonitorWalk*>(argument);
    if (jvmpiDumpContextStack->level == kExtendedLevel || sysMonitorInUse(monitor)) {
        jvmpiDumpMonitorRecord(walk->ee, monitor, JVMPI_MONITOR_RAW, name, *walk->tables);
    }
}

// The thread statuses come just before `begin`, one for each trace in the order of the traces.
void writeThreadStatuses(JvmpiDumpContext& context) {
    if (!context.fits(4 * static_cast<size_t>(context.traceCount))) {
        // This puts the pass over the limit but loses the true size, so `jvmpiMonitorDump` has to
        // grow its buffer by a factor and cannot read the size from the cursor.
        context.cursor = context.limit;
        return;
    }
    for (jint i = 0; i < context.traceCount; i++) {
        const jint status = sysThreadGetStatus(threadOf(context.traces[i].env_id)->hostThread(), nullptr);
        // Copied in the machine's byte order, because the agent receives this table as an array of
        // jint and not as part of the records.
        jvmpiDumpWriteBytes(&status, sizeof status);
    }
}

void jvmpiWriteMonitorDump(ExecEnv* ee, MonitorDumpTables& tables) {
    // Both locks are taken before the threads are suspended: a thread stopped while holding one
    // could not release it, and this thread would wait forever.
    lkEnterSystemMonitor(ee, systemMonitors.monitorCache);
    lkEnterSystemMonitor(ee, systemMonitors.monitorRegistry);
    jvm.xm.xmSuspendAll(ee);
    // This walk has to come first: the monitor records need the ident table, and the statuses need
    // the finished list of traces.
    sysThreadEnumerateOver(jvmpiMonitorDumpThreadCallback, &tables);
    writeThreadStatuses(*jvmpiDumpContextStack);
    jvmpiDumpContextStack->begin = jvmpiDumpContextStack->cursor;
    MonitorWalk walk{ee, &tables};
    jvm.lk.lkForEachMonitor(ee, jvmpiDumpJavaMonitorCallback, &walk);
    jvm.lk.lkForEachRegisteredMonitor(ee, jvmpiDumpRawMonitorCallback, &walk);
    jvm.xm.xmResumeAll(ee);
    lkExitSystemMonitor(ee, systemMonitors.monitorRegistry);
    lkExitSystemMonitor(ee, systemMonitors.monitorCache);
}

// Resets what a pass produces and keeps the level and the nesting. Old entries in `traces` need no
// clearing, because `traceCount` bounds their use.
void startPass(uint8_t* buffer, size_t size) {
    jvmpiDumpContextStack->cursor = buffer;
    jvmpiDumpContextStack->limit = buffer + size;
    jvmpiDumpContextStack->begin = nullptr;
    jvmpiDumpContextStack->traceCount = 0;
    jvmpiDumpContextStack->written = false;
}

}  // namespace

int jvmpiMonitorDump(ExecEnv* ee, int level) {
    TRACE_FUNCTION(jvmpiMonitorDump, level);
    ProfilerLock lock(ee);
    ContextScope context;
    // The table of threads by lock ident is too large for an agent's stack.
    auto* tables = static_cast<MonitorDumpTables*>(sysCalloc(1, sizeof(MonitorDumpTables)));
    if (!context.pushed() || !tables) {
        sysFree(tables);
        return traced(JVMPI_FAIL);
    }
    jvmpiDumpContextStack->level = level;
    // The sizes run 262144, 393216, 589824 and so on. Each try repeats the whole walk, because the
    // threads run in between and the monitors may have changed.
    for (size_t size = kMonitorDumpFirstSize;; size += size / 2) {
        // Allocated before the threads are suspended, since a stopped thread could hold the
        // allocator's lock.
        auto* buffer = static_cast<uint8_t*>(sysMalloc(size));
        if (!buffer) {
            sysFree(tables);
            return traced(JVMPI_FAIL);
        }
        startPass(buffer, size);
        // Entered before the two locks of `jvmpiWriteMonitorDump` and left after the event has
        // been handled. Other code that takes more than one of the three must keep this order, or
        // it can deadlock.
        lkEnterSystemMonitor(ee, systemMonitors.threadQueue);
        jvmpiWriteMonitorDump(ee, *tables);
        const bool fits = jvmpiDumpContextStack->cursor < jvmpiDumpContextStack->limit;
        if (fits) {
            JVMPI_Event event{};
            event.event_type = (level == kExtendedLevel ? 2021 : JVMPI_EVENT_MONITOR_DUMP) | JVMPI_REQUESTED_EVENT;
            event.env_id = envOf(ee);
            // The status table ends where the records begin: with 3 traces it starts at begin -
            // 12.
            event.u.monitor_dump = {
                reinterpret_cast<char*>(jvmpiDumpContextStack->begin),
                reinterpret_cast<char*>(jvmpiDumpContextStack->cursor), jvmpiDumpContextStack->traceCount,
                jvmpiDumpContextStack->traces,
                reinterpret_cast<jint*>(jvmpiDumpContextStack->begin - 4 * jvmpiDumpContextStack->traceCount)};
            post(event);
        }
        lkExitSystemMonitor(ee, systemMonitors.threadQueue);
        sysFree(buffer);
        if (fits) break;
    }
    sysFree(tables);
    return traced(0);
}

// A collection that is dropped (collection disabled, or explicit collections refused) writes no records: then nothing
// is posted and the request fails.
int jvmpiHeapDump(ExecEnv* ee, int level) {
    TRACE_FUNCTION(jvmpiHeapDump, level);
    ProfilerLock lock(ee);
    ContextScope context;
    if (!context.pushed()) return traced(JVMPI_FAIL);
    // A level other than 0 and 2 is written as level 1; the event still reports the level that was asked for.
    jvmpiDumpContextStack->level =
        level == JVMPI_DUMP_LEVEL_0 || level == JVMPI_DUMP_LEVEL_2 ? level : JVMPI_DUMP_LEVEL_1;
    jvm.st.stLockHeap(ee);
    int result = 0;
    // One byte is enough only for an empty dump, so the first collection normally just counts and
    // a second one writes.
    for (size_t size = 1;;) {
        auto* buffer = static_cast<uint8_t*>(sysMalloc(size));
        if (!buffer) {
            // Leaves through `break`, not `return`, so that the heap is unlocked below.
            result = JVMPI_FAIL;
            break;
        }
        startPass(buffer, size);
        jvm.st.stSetProfilerFlag(ee, 1);
        jvm.st.stRequestGC(ee, GCRequest::Profiler);
        jvm.st.stSetProfilerFlag(ee, 0);
        const bool collected = jvmpiDumpContextStack->written;
        const bool fits = jvmpiDumpContextStack->cursor < jvmpiDumpContextStack->limit;
        if (collected && fits) {
            JVMPI_Event event{};
            event.event_type = JVMPI_EVENT_HEAP_DUMP | JVMPI_REQUESTED_EVENT;
            event.env_id = envOf(ee);
            // A pass that recorded traces but no root or object has no `begin` yet; the range of
            // records is then empty.
            uint8_t* begin =
                jvmpiDumpContextStack->begin ? jvmpiDumpContextStack->begin : jvmpiDumpContextStack->cursor;
            event.u.heap_dump = {level, reinterpret_cast<char*>(begin),
                                 reinterpret_cast<char*>(jvmpiDumpContextStack->cursor),
                                 jvmpiDumpContextStack->traceCount, jvmpiDumpContextStack->traces};
            postHoldingObjects(ee, event);
        }
        // A pass that needed 13 bytes asks for 14 next, because the end must lie below the limit.
        // If the next collection needs still more, the loop goes round again.
        size = static_cast<size_t>(jvmpiDumpContextStack->cursor - buffer) + 1;
        sysFree(buffer);
        if (!collected) result = JVMPI_FAIL;
        // A larger buffer cannot help a collection that wrote nothing, so there is no retry.
        if (!collected || fits) break;
    }
    jvm.st.stUnlockHeap(ee);
    return traced(result);
}

int jvmpiObjectDump(ExecEnv* ee, Object* object) {
    TRACE_FUNCTION(jvmpiObjectDump, object);
    if (!object || !stIsObjectReference(ee, object)) return traced(JVMPI_FAIL);
    ProfilerLock lock(ee);
    ContextScope context;
    if (!context.pushed()) return traced(JVMPI_FAIL);
    jvmpiDumpContextStack->level = 2;
    // The record's size is counted by a first pass, so that no estimate can be too small.
    for (size_t size = 1;;) {
        auto* buffer = static_cast<uint8_t*>(sysMalloc(size));
        if (!buffer) return traced(JVMPI_FAIL);
        startPass(buffer, size);
        // Until the event has been handled the object must keep its address, which is its ID. The
        // allocation comes before this line, so its early return leaves no disable without an
        // enable.
        jvm.st.stDisableGC(ee);
        jvmpiDumpObjectRecord(object);
        const bool fits = jvmpiDumpContextStack->cursor < jvmpiDumpContextStack->limit;
        if (fits) {
            JVMPI_Event event{};
            event.event_type = JVMPI_EVENT_OBJECT_DUMP | JVMPI_REQUESTED_EVENT;
            event.env_id = envOf(ee);
            event.u.object_dump = {static_cast<jint>(jvmpiDumpContextStack->cursor - buffer),
                                   reinterpret_cast<char*>(buffer)};
            post(event);
        }
        jvm.st.stEnableGC(ee);
        size = static_cast<size_t>(jvmpiDumpContextStack->cursor - buffer) + 1;
        sysFree(buffer);
        if (fits) return traced(0);
    }
}

}  // namespace jvmpi

using namespace jvmpi;

// Zero has two meanings: a dump at level 0, or no dump under way.
int jvmpiDumpLevel() { return jvmpiDumpContextStack ? jvmpiDumpContextStack->level : 0; }

void jvmpiRecordThreadTraces(ExecEnv* thread) {
    if (!jvmpiDumpContextStack || jvmpiDumpContextStack->level == 0
        || jvmpiDumpContextStack->traceCount >= static_cast<jint>(kTraceCapacity))
        return;
    jvmpiDumpContextStack->written = true;
    // The entry is taken even if its frames then do not fit, so a counting pass has the same
    // number of traces as a writing one.
    JVMPI_CallTrace& trace = jvmpiDumpContextStack->traces[jvmpiDumpContextStack->traceCount++];
    FrameIterator frames;
    jint count = 0;
    for (jvm.xe.xeFrameFirst(thread, &frames); jvm.xe.xeFrameValid(&frames); jvm.xe.xeFrameNext(&frames)) {
        if (jvm.xe.xeFrameMethod(&frames)) count++;
    }
    // The frame count starts at zero and stays there when the frames are null. The thread's stack
    // must not change between the walk above and GetCallTrace, or the count is wrong.
    trace = {envOf(thread), 0, static_cast<JVMPI_CallFrame*>(jvmpiDumpAllocFrames(sizeof(JVMPI_CallFrame) * count))};
    if (trace.frames) interfaceTable.GetCallTrace(&trace, count);
}

// What `first` and `second` mean depends on the kind: for a global reference `first` is the
// reference itself, for a local reference or a Java frame it is a frame position and `second` the
// thread's environment. Level 0 has no root records.
void jvmpiDumpRootRecord(Object* object, int kind, uintptr_t first, uintptr_t second) {
    if (!jvmpiDumpContextStack || jvmpiDumpContextStack->level == 0) return;
    markBegin();
    const void* env = reinterpret_cast<const void*>(second);
    auto depth = [&] {
        const JVMPI_CallTrace* trace = traceOf(env);
        const jint frames = trace ? trace->num_frames : 0;
        // `first` counts from the oldest frame, the record from the newest: in a trace of 5
        // frames, 0 becomes 4 and 4 becomes 0. Without stored frames the result is negative and is
        // written as 0, which takes the same four bytes, so the size of the pass stays right.
        const jint fromNewest = frames - static_cast<jint>(first) - 1;
        return static_cast<uint32_t>(fromNewest < 0 ? 0 : fromNewest);
    };
    switch (kind) {
        case JVMPI_GC_ROOT_JNI_GLOBAL:
            jvmpiDumpWriteU1(kind);
            jvmpiDumpWriteId(object);
            jvmpiDumpWriteId(reinterpret_cast<const void*>(first));
            break;
        case JVMPI_GC_ROOT_JNI_LOCAL:
        case JVMPI_GC_ROOT_JAVA_FRAME:
            jvmpiDumpWriteU1(kind);
            jvmpiDumpWriteId(object);
            jvmpiDumpWriteId(env);
            jvmpiDumpWriteU4(depth());
            break;
        case JVMPI_GC_ROOT_NATIVE_STACK:
        case JVMPI_GC_ROOT_THREAD_BLOCK:
            jvmpiDumpWriteU1(kind);
            jvmpiDumpWriteId(object);
            jvmpiDumpWriteId(env);
            break;
        case JVMPI_GC_ROOT_STICKY_CLASS:
        case JVMPI_GC_ROOT_MONITOR_USED:
        case JVMPI_GC_ROOT_UNKNOWN:
            jvmpiDumpWriteU1(kind);
            jvmpiDumpWriteId(object);
            break;
        default: break;
    }
}

void jvmpiDumpObjectRecord(Object* object) {
    if (!jvmpiDumpContextStack) return;
    ExecEnv* ee = eeGetCurrentExecEnv();
    markBegin();
    const ArrayType type = object->isArray() ? object->arrayType() : ArrayType::None;
    if (jvmpiDumpContextStack->level == 0) {
        // At level 0 instances, classes and arrays all have this short form, 5 bytes with 4-byte
        // pointers.
        jvmpiDumpWriteU1(static_cast<uint32_t>(type));
        jvmpiDumpWriteId(object);
        return;
    }
    if (type == ArrayType::None) {
        int32_t kind;
        uint32_t size;
        ClassBlock* clazz = jvm.st.stObjectInfo(ee, object, &kind, &size);
        // No record is written, but `markBegin` has run, so the pass still counts as one that
        // wrote.
        if (!clazz) return;
        if (clazz == jvm.cl.classes.classClass) {
            // An object of this class is itself the ClassBlock that it stands for, hence the cast.
            jvmpiDumpClass(ee, reinterpret_cast<ClassBlock*>(object));
        } else {
            jvmpiDumpInstance(object, clazz);
        }
    } else if (type == ArrayType::Reference) {
        jvmpiDumpObjectArray(object);
    } else if (type >= ArrayType::Boolean && type <= ArrayType::Long) {
        jvmpiDumpPrimitiveArray(object, type);
    }
}

jobject JNICALL jobjectID2jobject(jobjectID id) {
    TRACE_FUNCTION(jobjectID2jobject, id);
    ExecEnv* ee = eeGetCurrentExecEnv();
    // An ID is a bare address, so it is checked before a reference is made from it.
    if (!id || !stIsObjectReference(ee, jvmpiObjectIdToObject(id))) return traced(static_cast<jobject>(nullptr));
    return traced(jvm.xe.xeNewLocalRef(ee, ee->currentFrame, jvmpiObjectIdToObject(id)));
}

jobjectID JNICALL jobject2jobjectID(jobject reference) {
    TRACE_FUNCTION(jobject2jobjectID, reference);
    // A reference points to a slot that holds the object, hence the dereference.
    return traced(reference ? idOf(*reinterpret_cast<Object**>(reference)) : static_cast<jobjectID>(nullptr));
}
