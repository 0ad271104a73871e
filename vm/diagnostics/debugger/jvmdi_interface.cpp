// The debugging interface's table, its event hook and notification modes, the thread records and the item bag.
//
// An event kind's word in `eventState` holds the global enable in its top four bits and, below, the number of thread
// records that enable the kind for their thread; 0 means that nobody wants the kind, which posters test first.

#include <cstdlib>
#include <cstring>
#include <mutex>

#include "engine/java_stack.h"
#include "java_objects.h"
#include "jvmdi_state.h"
#include "trace/diagnostics.h"

namespace jvmdi {

// Holds the interface's shared state and hands out its function table, which jvmdiGetInterface
// fills once. SetEventHook and SetEventNotificationMode first run jvmdiInitialize, which makes the
// four item bags and turns on the default events. Thread records form a linked list guarded by
// BinclassLock, and their enables are mirrored as counts in `eventState`, so the two have to
// change together. decodeFrame resolves a frame ID by comparing it with the frames that threads
// have now. The item bag at the end is a growable array that takes no lock itself.
JVMDI_EventHook eventHook;
uint32_t eventState[kJvmdiEventKinds];
ItemBag* breakpoints;
ItemBag* framePops;
ItemBag* accessWatches;
ItemBag* modificationWatches;

namespace {

// Newest first, linked through `next`. A record owns its global references, and the list is walked
// and changed under BinclassLock.
JvmdiThreadRecord* threadRecords;
// Set last in jvmdiInitialize, so whoever reads it as true also sees the finished bags.
bool setUpDone;
JVMDI_Interface_1 interfaceTable;

// Kinds that the set-up enables globally. The others, single step among them, stay off until an
// agent asks.
constexpr int kDefaultEvents[] = {
    JVMDI_EVENT_THREAD_START, JVMDI_EVENT_THREAD_END,   JVMDI_EVENT_CLASS_LOAD,      JVMDI_EVENT_CLASS_PREPARE,
    JVMDI_EVENT_CLASS_UNLOAD, JVMDI_EVENT_FIELD_ACCESS, JVMDI_EVENT_FIELD_MODIFICATION, JVMDI_EVENT_BREAKPOINT,
    JVMDI_EVENT_FRAME_POP,    JVMDI_EVENT_EXCEPTION,    JVMDI_EVENT_USER_DEFINED,    JVMDI_EVENT_VM_DEATH,
};

// Makes only the bags that are still missing, so after a failure for want of memory the next
// attempt keeps those already made.
bool createLists() {
    if (!breakpoints) breakpoints = bagCreate(sizeof(BreakpointItem), 4);
    if (!framePops) framePops = bagCreate(sizeof(FramePopItem), 4);
    if (!accessWatches) accessWatches = bagCreate(sizeof(WatchItem), 4);
    if (!modificationWatches) modificationWatches = bagCreate(sizeof(WatchItem), 4);
    return breakpoints && framePops && accessWatches && modificationWatches;
}

// Adds to the count without disturbing the global bits. A change of -1 wraps as an unsigned number
// and the mask trims it: a count of 3 becomes 2, and no borrow reaches the top bits.
void changeCount(int kind, int32_t change) {
    const uint32_t word = eventState[kind];
    eventState[kind] = (((word & kCountMask) + change) & kCountMask) | (word & kGlobalEnable);
}

// Kinds that can be switched only for all threads; naming a thread with one of them is refused.
bool isThreadlessKind(int kind) {
    return kind == JVMDI_EVENT_VM_INIT || kind == JVMDI_EVENT_VM_DEATH || kind == JVMDI_EVENT_THREAD_START
        || kind == JVMDI_EVENT_CLASS_UNLOAD;
}

jvmdiError JNICALL SetEventHook(JVMDI_EventHook hook) {
    TRACE_CALL(jvmdiSetEventHook, hook);
    // The result is held back so that a wrong mode or an unattached caller is reported ahead of a
    // failed set-up.
    const jvmdiError setUp = jvmdiInitialize();
    if (const jvmdiError error = checkMode(); error != JVMDI_ERROR_NONE) return error;
    if (!caller()) return JVMDI_ERROR_UNATTACHED_THREAD;
    if (setUp != JVMDI_ERROR_NONE) return setUp;
    eventHook = hook;
    return JVMDI_ERROR_NONE;
}

jvmdiError JNICALL SetEventNotificationMode(jint mode, jint eventType, jthread thread, ...) {
    TRACE_CALL(jvmdiSetEventNotificationMode, mode, eventType, thread);
    const bool enable = mode == JVMDI_ENABLE;
    if (const jvmdiError setUp = jvmdiInitialize(); setUp != JVMDI_ERROR_NONE) return setUp;
    if (const jvmdiError error = checkMode(); error != JVMDI_ERROR_NONE) return error;
    if (eventType < 0 || eventType > JVMDI_MAX_EVENT_TYPE_VAL) return JVMDI_ERROR_INVALID_EVENT_TYPE;
    if (thread && isThreadlessKind(eventType)) return JVMDI_ERROR_INVALID_THREAD;
    // Single stepping has its own setter and uses neither the global bits nor a thread record, so
    // it needs a real Thread object.
    if (eventType == JVMDI_EVENT_SINGLE_STEP) {
        Object* target = threadObjectOf(thread);
        if (!target) return JVMDI_ERROR_INVALID_THREAD;
        jvmdiSetThreadSingleStep(target, enable);
        return JVMDI_ERROR_NONE;
    }
    if (!thread) {
        jvmdiSetGlobalEventEnable(eventType, enable);
        return JVMDI_ERROR_NONE;
    }
    // The records' lock is a host monitor, which only a thread that the host knows can take.
    if (!caller()) return JVMDI_ERROR_UNATTACHED_THREAD;
    // Held across both the search and the change: otherwise jvmdiRemoveThreadRecord could unlink
    // and free the record in between. The calls below take the lock again, so the monitor must let
    // its owner re-enter.
    const BinclassLock lock;
    JvmdiThreadRecord* record = jvmdiFindThreadRecord(threadObjectOf(thread));
    if (!record) return JVMDI_ERROR_INVALID_THREAD;
    jvmdiSetThreadEventEnable(record, eventType, enable);
    return JVMDI_ERROR_NONE;
}

jvmdiError JNICALL AcquireAllLocks() {
    TRACE_CALL(jvmdiAcquireAllLocks);
    jvm.st.stAcquireAllLocks(caller());
    return JVMDI_ERROR_NONE;
}

jvmdiError JNICALL ReleaseAllLocks() {
    TRACE_CALL(jvmdiReleaseAllLocks);
    jvm.st.stReleaseAllLocks(caller());
    return JVMDI_ERROR_NONE;
}

}  // namespace

// Remembers the host thread so that the destructor leaves the monitor as the thread that entered
// it. The current thread must have an ExecEnv, which is why callers check for one first.
BinclassLock::BinclassLock() : self_(eeGetCurrentExecEnv()->hostThread()) {
    if (debugging()) {
        sysMonitorEnterDebug(self_, systemMonitors.binclass);
    } else {
        sysMonitorEnter(self_, systemMonitors.binclass);
    }
}

BinclassLock::~BinclassLock() { sysMonitorExit(self_, systemMonitors.binclass); }

// The set-up runs once, under the lock, so that no two callers make the lists.
jvmdiError jvmdiInitialize() {
    // The quick path without the lock; the acquire pairs with the release store at the end of the
    // set-up.
    if (__atomic_load_n(&setUpDone, __ATOMIC_ACQUIRE)) return JVMDI_ERROR_NONE;
    TRACE_CALL(jvmdiInitialize);
    ExecEnv* ee = caller();
    if (!ee) return JVMDI_ERROR_UNATTACHED_THREAD;  // the lock is taken through the caller's host thread
    const BinclassLock lock;
    // Another thread may have finished the set-up while this one waited for the lock.
    if (setUpDone) return JVMDI_ERROR_NONE;
    static bool exitProcedureAdded;
    // Remembered apart from `setUpDone`, so that a retry after createLists failed does not
    // register the exit procedure twice.
    if (!exitProcedureAdded) exitProcedureAdded = jvm.xm.xmAddExitProc(ee, [] { jvmdiPostVMDeath(); }) == 1;
    if (!createLists()) return JVMDI_ERROR_OUT_OF_MEMORY;
    for (int kind : kDefaultEvents) jvmdiSetGlobalEventEnable(kind, true);
    __atomic_store_n(&setUpDone, true, __ATOMIC_RELEASE);
    return JVMDI_ERROR_NONE;
}

// Touches only the global bits. With two thread records enabling the kind, turning the global
// enable off leaves the word at 2, so the kind still counts as wanted.
void jvmdiSetGlobalEventEnable(int kind, bool enable) {
    eventState[kind] = enable ? eventState[kind] | kGlobalEnable : eventState[kind] & ~kGlobalEnable;
}

// Compares the objects behind the references, since two references to one thread may differ. The
// lock covers only the search; a caller that needs the record to stay must hold it around the
// call.
JvmdiThreadRecord* jvmdiFindThreadRecord(Object* thread) {
    if (!thread) return nullptr;
    TRACE(jvmdiFindThreadRecord, thread);
    const BinclassLock lock;
    for (JvmdiThreadRecord* record = threadRecords; record; record = record->next) {
        if (objectOf(record->thread) == thread) return record;
    }
    return nullptr;
}

JvmdiThreadRecord* jvmdiCreateThreadRecord(ExecEnv* ee, Object* thread) {
    TRACE(jvmdiCreateThreadRecord, thread);
    // Zeroed memory means that every kind starts disabled and there is no last exception, so the
    // counts need no change here.
    auto* record = static_cast<JvmdiThreadRecord*>(std::calloc(1, sizeof(JvmdiThreadRecord)));
    if (!record) return nullptr;
    record->thread = jvm.ci.ciNewGlobalRef(ee, thread);
    if (!record->thread) {
        std::free(record);
        return nullptr;
    }
    // The record is complete before it is linked in at the head, so a walk never meets one without
    // its thread.
    const BinclassLock lock;
    record->next = threadRecords;
    threadRecords = record;
    return record;
}

// Unlinks the record under the lock, then releases its references and memory outside it, when no
// walk can reach the record any more. Returns false if the thread had none.
bool jvmdiRemoveThreadRecord(ExecEnv* ee, Object* thread) {
    TRACE(jvmdiRemoveThreadRecord, thread);
    JvmdiThreadRecord* record = nullptr;
    {
        const BinclassLock lock;
        for (JvmdiThreadRecord** link = &threadRecords; *link; link = &(*link)->next) {
            if (objectOf((*link)->thread) != thread) continue;
            record = *link;
            *link = record->next;
            // Gives back each count that the record still holds; otherwise the kinds would look
            // wanted after the thread is gone.
            for (int kind = 0; kind < kJvmdiEventKinds; kind++) jvmdiSetThreadEventEnable(record, kind, false);
            break;
        }
    }
    if (!record) return false;
    jvm.ci.ciDeleteGlobalRef(ee, record->thread);
    if (record->lastException) jvm.ci.ciDeleteGlobalRef(ee, record->lastException);
    std::free(record);
    return true;
}

void jvmdiSetThreadEventEnable(JvmdiThreadRecord* record, int kind, bool enable) {
    TRACE(jvmdiSetThreadEventEnable, kind, enable);
    const BinclassLock lock;
    // Repeating a setting must not count twice: a record adds at most 1 to a kind, however often
    // it is enabled.
    if (record->enabled[kind] == enable) return;
    record->enabled[kind] = enable;
    changeCount(kind, enable ? 1 : -1);
}

// Looks only at the thread's own record; the global enable is not considered here.
bool enabledForThread(int kind, ExecEnv* ee) {
    const JvmdiThreadRecord* record = jvmdiFindThreadRecord(ee->threadObject);
    return record && record->enabled[kind];
}

// An object that is no Thread names no thread: its ExecEnv link would be read from beyond its fields.
Object* threadObjectOf(jthread thread) {
    Object* object = objectOf(thread);
    if (!object || object->isArray()) return nullptr;
    // Climbs the superclasses so that instances of Thread's subclasses are accepted as well.
    for (const ClassBlock* clazz = object->methodTable->clazz; clazz; clazz = clazz->superclass) {
        if (clazz == jvm.cl.classes.thread) return object;
    }
    return nullptr;
}

ExecEnv* execEnvOf(Object* thread) { return thread ? JavaThread::from(thread)->link.get() : nullptr; }

jobject globalRef(ExecEnv* ee, Object* object) {
    if (!object) return nullptr;
    JNIEnv* env = jniEnvOf(ee);
    // Makes room for the one local reference that NewGlobalRef needs as its source; popping the
    // frame drops it, so the caller's local references do not grow.
    if (env->PushLocalFrame(1) != 0) return nullptr;
    jobject global = env->NewGlobalRef(newLocalRef(ee, object));
    env->PopLocalFrame(nullptr);
    return global;
}

// Null entries are skipped, so a partly filled array can be passed. The array itself is neither
// cleared nor freed.
void jvmdiDeleteGlobalRefs(ExecEnv* ee, jobject* references, int32_t count) {
    for (int32_t i = count - 1; i >= 0; i--) {
        if (references[i]) jniEnvOf(ee)->DeleteGlobalRef(references[i]);
    }
}

jvmdiError copyText(const char* text, char** result) {
    if (!result) return JVMDI_ERROR_NULL_POINTER;
    // Counts the closing zero too: "abc" takes 4 bytes.
    const size_t length = std::strlen(text) + 1;
    void* copy = nullptr;
    if (const jvmdiError error = allocate(static_cast<jlong>(length), &copy); error != JVMDI_ERROR_NONE) return error;
    std::memcpy(copy, text, length);
    *result = static_cast<char*>(copy);
    return JVMDI_ERROR_NONE;
}

namespace {

struct FrameSearch {
    uintptr_t word;
    FrameIterator* found;
};

// Encodes each frame and compares the words, so an ID from outside is never followed as a pointer.
// Returns 1 on a match, which lets decodeFrame skip the other threads.
int searchThreadFrames(sys_thread_t* thread, void* argument) {
    auto* search = static_cast<FrameSearch*>(argument);
    FrameIterator iterator;
    for (jvm.xe.xeFrameFirst(ExecEnv::of(thread), &iterator); jvm.xe.xeFrameValid(&iterator); jvm.xe.xeFrameNext(&iterator)) {
        if (jvm.xe.xeFrameToWord(&iterator) == search->word) {
            *search->found = iterator;
            return 1;
        }
    }
    return 0;
}

}  // namespace

bool decodeFrame(ExecEnv* ee, jframeID frame, FrameIterator* iterator) {
    VM_ASSERT(iterator != nullptr);
    if (!frame) return false;
    // Stays null when no frame matches, which is how the last line recognises a failed search.
    iterator->frame = nullptr;
    FrameSearch search{reinterpret_cast<uintptr_t>(frame), iterator};
    // The caller's own frames first: the stacks of other threads that run Java code change under a walk.
    if (!searchThreadFrames(ee->hostThread(), &search)) jvm.xm.xmEnumerateThreads(ee, searchThreadFrames, &search);
    return search.found->frame != nullptr && jvm.xe.xeFrameToWord(iterator) == search.word;
}

void fillEventSlots(JVMDI_Interface_1& table) {
    table.SetEventHook = SetEventHook;
    table.SetEventNotificationMode = SetEventNotificationMode;
    table.AcquireAllLocks = AcquireAllLocks;
    table.ReleaseAllLocks = ReleaseAllLocks;
}

}  // namespace jvmdi

// Every call returns the same table; call_once makes threads that arrive together wait until it is
// filled.
void* jvmdiGetInterface(void*) {
    static std::once_flag filled;
    TRACE(jvmdiGetInterface);
    std::call_once(filled, [] {
        JVMDI_Interface_1& table = jvmdi::interfaceTable;
        jvmdi::fillEventSlots(table);
        jvmdi::fillThreadSlots(table);
        jvmdi::fillFrameSlots(table);
        jvmdi::fillBreakpointSlots(table);
        jvmdi::fillQuerySlots(table);
        jvmdi::fillSupportSlots(table);
    });
    return &jvmdi::interfaceTable;
}

// ---- The item bag ----

ItemBag* bagCreate(int32_t itemSize, int32_t capacity) {
    auto* bag = static_cast<ItemBag*>(sysMalloc(sizeof(ItemBag)));
    if (!bag) return nullptr;
    // Rounds up to a multiple of 8, so 12 becomes 16 and 16 stays. This keeps the key word at the
    // start of each item aligned.
    const int32_t size = (itemSize + 7) & ~7;
    bag->items = static_cast<uint8_t*>(sysMalloc(static_cast<size_t>(size) * capacity));
    if (!bag->items) {
        sysFree(bag);
        return nullptr;
    }
    *bag = {bag->items, 0, capacity, size};
    return bag;
}

void bagDestroy(ItemBag* bag) {
    sysFree(bag->items);
    sysFree(bag);
}

// Every item must begin with its key as a uintptr_t. The first match wins, and the pointer holds
// only until the bag is next added to or deleted from.
void* bagFind(const ItemBag* bag, uintptr_t key) {
    for (int32_t i = 0; i < bag->count; i++) {
        uint8_t* item = bag->items + i * bag->itemSize;
        if (*reinterpret_cast<uintptr_t*>(item) == key) return item;
    }
    return nullptr;
}

void* bagAdd(ItemBag* bag) {
    if (bag->count >= bag->capacity) {
        // Doubles the room, 4 items to 8, so the starting capacity must be at least 1. If this
        // fails, the old array and the count are unchanged.
        const size_t bytes = static_cast<size_t>(bag->itemSize) * 2 * bag->capacity;
        auto* grown = static_cast<uint8_t*>(sysRealloc(bag->items, bytes));
        if (!grown) return nullptr;
        bag->items = grown;
        bag->capacity *= 2;
    }
    uint8_t* item = bag->items + bag->count++ * bag->itemSize;
    // The slot may hold an old item's bytes after a delete or clear. The caller still has to write
    // the key.
    std::memset(item, 0, bag->itemSize);
    return item;
}

// Fills the gap with the last item, so order is not kept: deleting item 1 of four moves item 3
// into its place. The pointer must be to an item now in the bag.
void bagDelete(ItemBag* bag, void* item) {
    uint8_t* last = bag->items + --bag->count * bag->itemSize;
    if (item != last) std::memcpy(item, last, bag->itemSize);
}

void bagClear(ItemBag* bag) { bag->count = 0; }

int32_t bagSize(const ItemBag* bag) { return bag->count; }

// Stops at the first 0 from the function and returns 0. The function should not delete the current
// item: the last one would move into its place and be passed over.
int bagEnumerate(ItemBag* bag, int (*function)(void* item, void* argument), void* argument) {
    for (int32_t i = 0; i < bag->count; i++) {
        if (function(bag->items + i * bag->itemSize, argument) == 0) return 0;
    }
    return 1;
}
