// The profiling interface's table, the state of each event that posting components read, and the control of events:
// enabling, disabling, requesting, the switches that some events throw in other components, and shutdown.
//
// A standard event's status is -1 when it is not available, 0 when it is disabled and -2 while it is enabled; bit n
// of the event mask mirrors the status of event n below 32. Bit 31 of the mask stays set from GetEnv to shutdown, so
// a non-zero mask says that a profiler is attached. The two masks lie side by side because the compiler library gets
// the address of the first.

#include "jvmpi_state.h"

#include "classes/class_model.h"
#include "classes/classes.h"
#include "engine/engine.h"
#include "locks/locks.h"
#include "storage/object.h"
#include "storage/storage.h"
#include "threads/threads.h"
#include "trace/profiling.h"

// Gives a profiling agent its function table and controls which events the VM reports to it.
// jvmpi_interface marks a profiler as attached, makes the profiler lock, resets both event tables
// and fills in the function table. The agent's enable and disable calls then meet in changeEvent,
// which updates the mask and the status, runs the event's hook and finally throws the switches
// that the event needs elsewhere. Requests skip the status and build their event or dump at once.
// At exit the shutdown event is posted first, and then statuses and masks are cleared.
JvmpiMasks jvmpiMasks;
JvmpiEventEntry jvmpiEventTable[62];

namespace jvmpi {

JVMPI_Interface interfaceTable;
// Null until the first jvmpi_interface call; jvmpiLockEnter and jvmpiLockExit do nothing while it
// is null.
sys_mon_t* profilerLock;
JvmpiEventEntry jvmpiExtEventTable[kExtensionEvents];

namespace {

constexpr jint kInterfaceVersion = JVMPI_VERSION_1_2;
constexpr int kMethodSplit = 2000;  // compiled and native entries and exits go to the events below
constexpr int kMonitorStatistics = 2019;
constexpr int kMonitorTiming = 2020;
// This flag and the next are not events: they share the extension mask with the event bits, so the
// offset of an extension event must stay below 30.
constexpr uint32_t kMethodEntryWanted = 1u << 31;
constexpr uint32_t kMethodExitWanted = 1u << 30;
// These events share the entry flag, which is cleared only when none of them needs it any longer.
// 2006 is missing because it is the exit event and has its own flag.
constexpr int kCompiledEntryEvents[] = {2004, 2005, 2007, 2008, 2009, 2010};
constexpr int kCompiledExit = 2006;

// Events 37, 50 and 59 are dumps, which only RequestEvent serves.
constexpr struct {
    // Both ends are inclusive. Numbers outside the ranges, such as 10 to 32, keep status -1, so
    // enabling them returns JVMPI_NOT_AVAILABLE.
    int first;
    int last;
} kAvailableEvents[] = {{1, 9}, {33, 35}, {38, 49}, {51, 58}, {60, 61}};

bool isMonitorEvent(int event) { return event >= 51 && event <= 58; }

// Standard events index their table directly, while extension events are first reduced by
// kFirstExtensionEvent. A number outside both ranges, such as 0, gives null, and callers that take
// numbers from an agent must test for that.
JvmpiEventEntry* entryOf(int event) {
    if (event >= 1 && event <= JVMPI_MAX_EVENT_TYPE_VAL) return &jvmpiEventTable[event];
    if (event >= kFirstExtensionEvent && event < kFirstExtensionEvent + kExtensionEvents) {
        return &jvmpiExtEventTable[event - kFirstExtensionEvent];
    }
    return nullptr;
}

// The entry is not tested for null, so the event number must be a valid one.
bool isEnabled(int event) { return entryOf(event)->status == JvmpiEventEntry::kEnabled; }

// Event 4 changes bit 4 of the standard mask. Event 51 has no bit and returns with both masks
// untouched, so its state can be read only from its status.
void setMaskBit(int event, bool on) {
    uint32_t* mask = &jvmpiEventMask;
    int bit = event;
    if (event >= kFirstExtensionEvent) {
        mask = &jvmpiExtEventMask;
        bit = event - kFirstExtensionEvent;
    } else if (event >= 32) {
        return;
    }
    *mask = on ? *mask | 1u << bit : *mask & ~(1u << bit);
}

// Keeps status and mask bit in step without running hooks or switches, so one monitor event can
// change the other without calling back into changeEvent.
void setExtension(int event, int32_t status) {
    jvmpiExtEventTable[event - kFirstExtensionEvent].status = status;
    setMaskBit(event, status == JvmpiEventEntry::kEnabled);
}

int jvmpiObjectAllocEnableHook(void* argument) {
    TRACE_FUNCTION(jvmpiObjectAllocEnableHook, argument);
    stDisableLocalAllocation();
    return traced(0);
}

int jvmpiObjectAllocDisableHook(void* argument) {
    TRACE_FUNCTION(jvmpiObjectAllocDisableHook, argument);
    stEnableLocalAllocation();
    return traced(0);
}

// The allocation hooks save and restore the allocation caches' limit, so they run only on a real change of state:
// enabling event 4 twice, or shutting down with it disabled, must leave the caches as they are.
bool allocationHooked;

// Returns 0 if the event has no hook or its state does not change, otherwise the hook's own
// result, which changeEvent passes back to the agent.
int runHook(int event, bool enable, void* argument) {
    JvmpiEventEntry* entry = entryOf(event);
    auto hook = enable ? entry->enableHook : entry->disableHook;
    if (!hook) return 0;
    if (event == JVMPI_EVENT_OBJECT_ALLOC) {
        if (allocationHooked == enable) return 0;
        allocationHooked = enable;
    }
    return hook(argument);
}

bool anyCompiledEntryEnabled() {
    for (int event : kCompiledEntryEvents) {
        if (extensionEnabled(event)) return true;
    }
    return false;
}

// Reads statuses rather than the mask, because events 51 to 58 have no mask bits.
bool anyMonitorEventEnabled() {
    for (int event = 51; event <= 58; event++) {
        if (isEnabled(event)) return true;
    }
    return false;
}

// Counting is stopped before the counters are cleared and is still off on return, so the caller
// must switch on what it needs afterwards. Two walks are made, one over the registered monitors
// and one over those that belong to objects.
void jvmpiResetMonitorStatistics(ExecEnv* ee) {
    TRACE_CALL(jvmpiResetMonitorStatistics);
    sysSetMonitorCounting(0);
    jvm.lk.lkForEachRegisteredMonitor(ee, [](sys_mon_t* monitor, const char*, void*) { sysMonitorResetStatistics(monitor); },
                                      nullptr);
    jvm.lk.lkForEachMonitor(ee, [](sys_mon_t* monitor, Object**, int32_t, void*) { sysMonitorResetStatistics(monitor); },
                            nullptr);
}

void switchOnEnable(ExecEnv* ee, int event) {
    if (event == JVMPI_EVENT_METHOD_ENTRY || event == JVMPI_EVENT_METHOD_ENTRY2) {
        // With event 2000 enabled, compiled and native entries have events of their own, so the
        // plain entry event does not raise the flag. The split is looked at only here: enabling
        // 2000 later does not lower a flag already raised.
        if (!extensionEnabled(kMethodSplit)) jvmpiExtEventMask |= kMethodEntryWanted;
    } else if (event == JVMPI_EVENT_METHOD_EXIT) {
        if (!extensionEnabled(kMethodSplit)) jvmpiExtEventMask |= kMethodExitWanted;
    } else if (event == JVMPI_EVENT_INSTRUCTION_START) {
        jvm.xe.xeSetState(ee, XeState::InstructionProfiling, 1);
    } else if (isMonitorEvent(event)) {
        sysSetContentionCallbacks(1);
    } else if (event == kCompiledExit) {
        jvmpiExtEventMask |= kMethodExitWanted;
    } else if (event == kMonitorStatistics) {
        jvmpiResetMonitorStatistics(ee);
        setExtension(kMonitorTiming, 0);
        sysSetMonitorCounting(1);
    } else if (event == kMonitorTiming) {
        jvmpiResetMonitorStatistics(ee);
        // Enabling timing also marks the statistics event as enabled; enabling statistics alone
        // marks timing as disabled.
        setExtension(kMonitorStatistics, JvmpiEventEntry::kEnabled);
        sysSetMonitorTiming(1);
    } else {
        for (int compiled : kCompiledEntryEvents) {
            if (event == compiled) jvmpiExtEventMask |= kMethodEntryWanted;
        }
    }
}

// Runs after changeEvent has cleared the event's own bit and status, so the tests below see only
// the other events that still need a switch.
void switchOnDisable(ExecEnv* ee, int event) {
    const bool split = extensionEnabled(kMethodSplit);
    const bool entryEnabled = eventBit(JVMPI_EVENT_METHOD_ENTRY) || eventBit(JVMPI_EVENT_METHOD_ENTRY2);
    if (event == JVMPI_EVENT_METHOD_ENTRY || event == JVMPI_EVENT_METHOD_ENTRY2) {
        // If events 1 and 2 are both enabled, disabling 1 finds bit 2 still set and keeps the
        // flag. Disabling 2 then clears it, provided no compiled entry event is enabled and the
        // split is off.
        if (!split && !entryEnabled && !anyCompiledEntryEnabled()) jvmpiExtEventMask &= ~kMethodEntryWanted;
    } else if (event == JVMPI_EVENT_METHOD_EXIT) {
        if (!split && !eventBit(JVMPI_EVENT_METHOD_EXIT) && !extensionEnabled(kCompiledExit)) {
            jvmpiExtEventMask &= ~kMethodExitWanted;
        }
    } else if (event == JVMPI_EVENT_INSTRUCTION_START) {
        jvm.xe.xeSetState(ee, XeState::InstructionProfiling, 0);
    } else if (isMonitorEvent(event)) {
        // With 51 and 52 enabled, disabling 51 keeps the callbacks because 52 still has status -2;
        // disabling 52 as well turns them off.
        if (jvmpiEventMask == 0 || !anyMonitorEventEnabled()) sysSetContentionCallbacks(0);
    } else if (event == kCompiledExit) {
        if (!eventBit(JVMPI_EVENT_METHOD_EXIT)) jvmpiExtEventMask &= ~kMethodExitWanted;
    } else if (event == kMonitorStatistics) {
        sysSetMonitorCounting(0);
        // Timing cannot stay marked as enabled without statistics, whereas disabling timing leaves
        // the statistics event enabled.
        setExtension(kMonitorTiming, 0);
    } else if (event == kMonitorTiming) {
        sysSetMonitorTiming(0);
    } else {
        for (int compiled : kCompiledEntryEvents) {
            if (event == compiled && !entryEnabled && !anyCompiledEntryEnabled()) {
                jvmpiExtEventMask &= ~kMethodEntryWanted;
            }
        }
    }
}

// Mask and status must change before the switches are thrown, since switchOnDisable decides from
// them. An unknown or unavailable event is refused before anything changes.
jint changeEvent(jint event, void* argument, bool enable) {
    JvmpiEventEntry* entry = entryOf(event);
    if (!entry || entry->status == -1) return JVMPI_NOT_AVAILABLE;
    setMaskBit(event, enable);
    entry->status = enable ? JvmpiEventEntry::kEnabled : 0;
    const jint result = runHook(event, enable, argument);
    ExecEnv* ee = eeGetCurrentExecEnv();
    if (enable) {
        switchOnEnable(ee, event);
    } else {
        switchOnDisable(ee, event);
    }
    return result;
}

jint JNICALL jvmpiEnableEvent(jint event, void* argument) {
    TRACE_FUNCTION(jvmpiEnableEvent, event, argument);
    return traced(changeEvent(event, argument, true));
}

jint JNICALL jvmpiDisableEvent(jint event, void* argument) {
    TRACE_FUNCTION(jvmpiDisableEvent, event, argument);
    return traced(changeEvent(event, argument, false));
}

// The class of the instance that an agent's object ID names, or null when it names none: an ID is checked against the
// heap before anything of the object is read.
ClassBlock* instanceClassOf(ExecEnv* ee, Object* object) {
    if (!object || !stIsObjectReference(ee, object) || object->isArray()) return nullptr;
    return object->methodTable->clazz;
}

// Accepts instances of subclasses of the thread class too.
bool isThreadObject(ExecEnv* ee, Object* object) {
    ClassBlock* clazz = instanceClassOf(ee, object);
    return clazz && jvm.cl.clIsSubclassOf(ee, clazz, jvm.cl.classes.thread);
}

bool isClassObject(ExecEnv* ee, Object* object) { return instanceClassOf(ee, object) == jvm.cl.classes.classClass; }

constexpr int kMonitorDumpLevel = 2;
constexpr int kExtendedMonitorDumpLevel = 3;
constexpr int kExtendedMonitorDump = 2021;

// The event's status is not consulted here, so a disabled event can still be requested.
jint JNICALL jvmpiRequestEvent(jint event, void* argument) {
    TRACE_FUNCTION(jvmpiRequestEvent, event, argument);
    ExecEnv* ee = eeGetCurrentExecEnv();
    // Converted for all events, but meaningful only where the argument is an object ID; a heap
    // dump reads the same argument as a structure.
    Object* object = jvmpiObjectIdToObject(static_cast<jobjectID>(argument));
    switch (event) {
        case JVMPI_EVENT_OBJECT_ALLOC: return traced(jvmpiBuildObjectAllocEvent(ee, object, JVMPI_REQUESTED_EVENT));
        case JVMPI_EVENT_THREAD_START:
            if (!isThreadObject(ee, object)) return traced(JVMPI_FAIL);
            jvmpiBuildThreadStartEvent(ee, object, JVMPI_REQUESTED_EVENT);
            return traced(0);
        case JVMPI_EVENT_CLASS_LOAD:
            if (!isClassObject(ee, object)) return traced(JVMPI_FAIL);
            // The class object is itself the ClassBlock, so the cast is valid only after the check
            // above.
            return traced(jvmpiBuildClassLoadEvent(ee, reinterpret_cast<ClassBlock*>(object), JVMPI_REQUESTED_EVENT));
        case JVMPI_EVENT_HEAP_DUMP: {
            const auto* level = static_cast<const JVMPI_HeapDumpArg*>(argument);
            // A null argument selects level 2.
            return traced(jvmpiHeapDump(ee, level ? level->heap_dump_level : JVMPI_DUMP_LEVEL_2));
        }
        case JVMPI_EVENT_OBJECT_DUMP: return traced(jvmpiObjectDump(ee, object));
        case JVMPI_EVENT_MONITOR_DUMP: return traced(jvmpiMonitorDump(ee, kMonitorDumpLevel));
        case kExtendedMonitorDump: return traced(jvmpiMonitorDump(ee, kExtendedMonitorDumpLevel));
        default: return traced(JVMPI_NOT_AVAILABLE);
    }
}


// The two method statuses are saved before the table is overwritten. All entries first become
// unavailable, then the listed ranges become disabled, and event 4 gets its hooks back last.
void resetEvents() {
    // Method trace enables these two without an agent; a second GetEnv must not take them away from it.
    const bool keepMethodEvents = jvmpiMethodTraceActive();
    const int32_t entryStatus = jvmpiEventTable[JVMPI_EVENT_METHOD_ENTRY].status;
    const int32_t exitStatus = jvmpiEventTable[JVMPI_EVENT_METHOD_EXIT].status;
    for (JvmpiEventEntry& entry : jvmpiEventTable) entry = {-1, nullptr, nullptr};
    for (auto [first, last] : kAvailableEvents) {
        for (int event = first; event <= last; event++) jvmpiEventTable[event].status = 0;
    }
    jvmpiEventTable[JVMPI_EVENT_OBJECT_ALLOC] = {0, jvmpiObjectAllocEnableHook, jvmpiObjectAllocDisableHook};
    for (JvmpiEventEntry& entry : jvmpiExtEventTable) entry = {0, nullptr, nullptr};
    if (keepMethodEvents) {
        jvmpiEventTable[JVMPI_EVENT_METHOD_ENTRY].status = entryStatus;
        jvmpiEventTable[JVMPI_EVENT_METHOD_EXIT].status = exitStatus;
        // jvmpi_interface has just reduced the mask to the attached bit, so the bits of the kept
        // events must be rebuilt from their statuses.
        setMaskBit(JVMPI_EVENT_METHOD_ENTRY, entryStatus == JvmpiEventEntry::kEnabled);
        setMaskBit(JVMPI_EVENT_METHOD_EXIT, exitStatus == JvmpiEventEntry::kEnabled);
    }
}

void jvmpiInitInterface() {
    TRACE_CALL(jvmpiInitInterface);
    resetEvents();
    interfaceTable.version = kInterfaceVersion;
    // A filled EnableEvent slot marks the table as complete. Later calls reset the events but
    // leave the function slots alone.
    if (interfaceTable.EnableEvent) return;
    fillServiceSlots(interfaceTable);
    interfaceTable.EnableEvent = jvmpiEnableEvent;
    interfaceTable.DisableEvent = jvmpiDisableEvent;
    interfaceTable.RequestEvent = jvmpiRequestEvent;
}

// The event must be posted before jvmpiDisableAllEvents, which clears the status tested here.
void jvmpiShutdownExitProc() {
    TRACE_CALL(jvmpiShutdownExitProc);
    if (jvmpiEventMask != 0 && jvmpiEventTable[JVMPI_EVENT_JVM_SHUT_DOWN].status == JvmpiEventEntry::kEnabled) {
        TRACE_CALL(jvmpiPostShutDown);
        JVMPI_Event event{};
        event.event_type = JVMPI_EVENT_JVM_SHUT_DOWN;
        event.env_id = envOf(eeGetCurrentExecEnv());
        post(event);
    }
    jvmpiDisableAllEvents();
}

}  // namespace

// Unavailable events keep -1. Clearing the whole masks also drops the attached bit and both method
// flags, so no profiler counts as attached afterwards.
void jvmpiDisableAllEvents() {
    TRACE_CALL(jvmpiDisableAllEvents);
    for (JvmpiEventEntry& entry : jvmpiEventTable) {
        if (entry.status != -1) entry.status = 0;
    }
    for (JvmpiEventEntry& entry : jvmpiExtEventTable) {
        if (entry.status != -1) entry.status = 0;
    }
    jvmpiEventMask = 0;
    jvmpiExtEventMask = 0;
    runHook(JVMPI_EVENT_OBJECT_ALLOC, false, nullptr);
}

// Collection is held off until the agent has handled the event, so that the objects named in it
// stay valid meanwhile.
void postHoldingObjects(ExecEnv* ee, JVMPI_Event& event) {
    jvm.st.stDisableGC(ee);
    post(event);
    jvm.st.stEnableGC(ee);
}

}  // namespace jvmpi

using namespace jvmpi;

void* jvmpi_interface() {
    TRACE_FUNCTION(jvmpi_interface);
    ExecEnv* ee = eeGetCurrentExecEnv();
    jvm.xm.xmAddExitProc(ee, jvmpiShutdownExitProc);
    // Must come before jvmpiInitInterface, which may add the bits of kept method events; assigning
    // the mask later would wipe them.
    jvmpiEventMask = kAttachedBit;
    sysSetContentionCallbacks(1);
    // The lock is made once: a second GetEnv may come while a dump holds it.
    if (!profilerLock) {
        // The monitor's size is known only at run time, so its storage is allocated rather than
        // declared.
        profilerLock = static_cast<sys_mon_t*>(sysCalloc(1, sysMonitorSizeof()));
        if (!profilerLock) xmPanic(ee, kPanicFatal, "JVMCI074: Cannot allocate memory in jvmpi_interface");
        sysMonitorInit(profilerLock);
        lkRankLock(profilerLock, LockRank::Profiler);
    }
    jvmpiInitInterface();
    return traced(static_cast<void*>(&interfaceTable));
}

// The entry is noted before the monitor is entered, and jvmpiLockExit notes the exit after leaving
// it, so the noted span encloses the real one.
void jvmpiLockEnter(ExecEnv* ee) {
    TRACE_CALL(jvmpiLockEnter);
    if (!profilerLock) return;
    lkNoteLockEntry(profilerLock);
    sysMonitorEnter(ee->hostThread(), profilerLock);
}

void jvmpiLockExit(ExecEnv* ee) {
    TRACE_CALL(jvmpiLockExit);
    if (!profilerLock) return;
    sysMonitorExit(ee->hostThread(), profilerLock);
    lkNoteLockExit(profilerLock);
}
