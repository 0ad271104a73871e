// What the parts of the debugging interface share: the event hook and the per-kind event words, the thread records,
// the item lists of breakpoints, frame pops and watches, and the checks that every operation makes.
//
// The "Binclass lock" guards the thread records, their enable bytes, the counts in the event words and the four item
// lists. No lock of the interface is held while the agent's hook runs.
#pragma once

#include <cstdint>

#include "core/jni_env.h"
#include "diagnostics/tool_events.h"
#include "instance.h"
#include "jvmdi.h"
#include "locks/locks.h"

// ---- The item bag: a growable array of fixed-size items, found by their first word; order is not kept ----

struct ItemBag {
    uint8_t* items;
    int32_t count;
    int32_t capacity;
    int32_t itemSize;  // raised to a multiple of 8
};

ItemBag* bagCreate(int32_t itemSize, int32_t capacity);
void bagDestroy(ItemBag* bag);
void* bagFind(const ItemBag* bag, uintptr_t key);
void* bagAdd(ItemBag* bag);  // zero-filled, or null when the bag cannot grow
void bagDelete(ItemBag* bag, void* item);
void bagClear(ItemBag* bag);
int32_t bagSize(const ItemBag* bag);
// 0 as soon as the function answers 0; 1 otherwise.
int bagEnumerate(ItemBag* bag, int (*function)(void* item, void* argument), void* argument);

// ---- Event state ----

constexpr int kJvmdiEventKinds = 100;

struct JvmdiThreadRecord {
    jobject thread;  // a global reference, since compaction moves the object
    jobject lastException;
    uint8_t enabled[kJvmdiEventKinds];
    JVMDI_StartFunction start;
    void* startArgument;
    JvmdiThreadRecord* next;
};

struct BreakpointItem {
    uint8_t* pc;
    uint8_t keptOpcode;
    jclass clazz;
};

struct FramePopItem {
    uintptr_t frame;
    MethodBlock* method;
    uintptr_t callerFrame;
};

struct WatchItem {
    FieldBlock* field;
    jclass clazz;
};

namespace jvmdi {

constexpr uint32_t kGlobalEnable = 0xF0000000;
constexpr uint32_t kCountMask = 0x7FFFFFFF;

extern JVMDI_EventHook eventHook;
extern uint32_t eventState[kJvmdiEventKinds];
extern ItemBag* breakpoints;
extern ItemBag* framePops;
extern ItemBag* accessWatches;
extern ItemBag* modificationWatches;

inline bool debugging() { return vmOptions.debugMode; }

// Holds the "Binclass lock" for a scope, through the host's entry for debuggers in debugging mode.
class [[nodiscard]] BinclassLock : NonCopyable {
public:
    BinclassLock();
    ~BinclassLock();

private:
    sys_thread_t* self_;
};

// The common checks, in the order most operations make them. Outside debugging mode every operation answers
// JVMDI_ERROR_ACCESS_DENIED: it opens with `checkMode`, or with a check of its family that calls it first.
inline jvmdiError checkMode() { return debugging() ? JVMDI_ERROR_NONE : JVMDI_ERROR_ACCESS_DENIED; }
inline ExecEnv* caller() { return eeGetCurrentExecEnv(); }

jvmdiError jvmdiInitialize();
void jvmdiSetGlobalEventEnable(int kind, bool enable);
JvmdiThreadRecord* jvmdiFindThreadRecord(Object* thread);
JvmdiThreadRecord* jvmdiCreateThreadRecord(ExecEnv* ee, Object* thread);
bool jvmdiRemoveThreadRecord(ExecEnv* ee, Object* thread);
void jvmdiSetThreadEventEnable(JvmdiThreadRecord* record, int kind, bool enable);
// Whether the thread's record enables the kind.
bool enabledForThread(int kind, ExecEnv* ee);

// Every call and return asks this in debugging mode, so the common answer, that nobody wants the kind, is given here.
inline bool enabledFor(int kind, ExecEnv* ee) {
    const uint32_t word = __atomic_load_n(&eventState[kind], __ATOMIC_RELAXED);
    if (word == 0 || !eventHook) return false;
    return (word & kGlobalEnable) != 0 || enabledForThread(kind, ee);
}

// The thread object behind a reference, and the ExecEnv of a live thread.
Object* threadObjectOf(jthread thread);
ExecEnv* execEnvOf(Object* thread);

// Memory for results, through the agent's hooks when it has set them.
jvmdiError allocate(jlong size, void** memory);
jvmdiError deallocate(void* memory);
jvmdiError copyText(const char* text, char** result);
// A global reference made through a local frame of one, or null.
jobject globalRef(ExecEnv* ee, Object* object);
void jvmdiDeleteGlobalRefs(ExecEnv* ee, jobject* references, int32_t count);

// The frame that a frame ID names, if it is still one of the thread's: a stale ID names nothing.
bool decodeFrame(ExecEnv* ee, jframeID frame, FrameIterator* iterator);

// Fills the slots of the table that each part owns.
void fillEventSlots(JVMDI_Interface_1& table);
void fillThreadSlots(JVMDI_Interface_1& table);
void fillFrameSlots(JVMDI_Interface_1& table);
void fillBreakpointSlots(JVMDI_Interface_1& table);
void fillQuerySlots(JVMDI_Interface_1& table);
void fillSupportSlots(JVMDI_Interface_1& table);

}  // namespace jvmdi

void jvmdiPostBreakpoint(ExecEnv* ee, const uint8_t* pc);
void jvmdiPostVMDeath();
