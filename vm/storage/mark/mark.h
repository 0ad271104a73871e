// The parallel mark: a depth-first trace over one stack for each collector thread.
//
// The collecting thread scans the roots onto stack 0 (roots.cpp). Every thread pops objects off its own stack and
// pushes what they refer to (mark.cpp); setting an object's mark bit earns the right to push it. Idle threads ask for
// work, which busy ones then publish in their queues, and the phase ends when all are idle (mark_sharing.cpp). An
// object that fits neither stack nor queue is remembered in the FR bits (mark_overflow.cpp). Reference objects are set
// aside on the way and decided at the end, by the collecting thread alone (references.cpp).
#pragma once

#include <span>

#include "java_objects.h"

#include "collection/helpers.h"
#include "state.h"

namespace st {

// A reference, or the odd number 2i + 1: elements 0 to i of the array in the next entry up are still to be scanned.
// Such a pair is never separated.
using MarkEntry = uintptr_t;
inline bool isIndexEntry(MarkEntry entry) { return (entry & 1) != 0; }

struct PublishQueue {
    enum class State : uint32_t { Content, RunningLow, Empty };  // any but the first asks the owner for work
    static constexpr uint32_t kCapacity = 2042;

    State state;
    uint32_t count;
    sys_mon_t* monitor;
    uint32_t hasWaiter;
    uint32_t tail;  // both index the ring
    uint32_t head;
    MarkEntry ring[kCapacity];
};
static_assert(sizeof(PublishQueue) == 8 * kKilobyte);

struct WorkTally {
    uint32_t times;
    uint32_t entries;

    void add(uint32_t count) {
        times++;
        entries += count;
    }
};

struct MarkStack {
    static constexpr uint32_t kCapacity = 4080;

    MarkEntry* top;  // the next free slot
    PublishQueue* queue;
    Object* discoveredRefs;  // linked through their `next`, up to `refEnd`
    uint32_t startTime;
    uint32_t idleSince;
    uint32_t stallTime;
    uint32_t endTime;
    WorkTally published;
    WorkTally withdrawn;
    WorkTally stolen;
    uint32_t markedBytes;
    uint32_t unused;
    MarkEntry bottomSentinel;  // `stackEnd`, so that popping needs no test for an empty stack
    MarkEntry entries[kCapacity];

    uint32_t depth() const { return top - entries; }
    bool isEmpty() const { return top == entries; }
    bool isFull() const { return depth() == kCapacity; }
};
static_assert(sizeof(MarkStack) == 16 * kKilobyte);

struct Marker {
    MarkStack* stacks;     // the collecting thread's, then one for each helper
    PublishQueue* queues;  // likewise
    uint32_t stackCount;
    Object* stackEnd;     // an empty array
    Object* pseudoClass;  // its element class during a mark
    ClassBlock* classMarkCursor;
    alignas(64) uint32_t markIdleCount;
};
inline constinit Marker marker{};

inline MarkStack& rootStack() { return marker.stacks[0]; }
inline std::span<MarkStack> markStacks() { return {marker.stacks, marker.stackCount}; }

// Whether reference objects are set aside, or traced like any other.
enum class Discovery : bool { Off, On };

// ---- Marking (mark.cpp). Null and permanent objects are ignored throughout. ----

void initParallelMark(ExecEnv* ee);
void allocateMarkStacks();
void startParallelMark(ExecEnv* ee);
void endParallelMark();

// True when this call marked the object.
bool markAndPush(MarkStack& stack, Object* object);
// For the collecting thread, and for objects whose references do not matter or are seen to by the caller.
void markWithoutScan(Object* object);
// False if the object had to be left to the overflow handling.
bool pushMarked(MarkStack& stack, Object* object);
void scanClassObject(ExecEnv* ee, MarkStack& stack, ClassBlock* clazz, bool restoreStatics);
// Slot callbacks whose argument is the mark stack. During a reset the first follows, promotes or reports a reference
// into the transient heap; the second does so at any time.
void markSlotTH(ExecEnv* ee, Object** slot, void* stack);
void markSlotTHAlways(ExecEnv* ee, Object** slot, void* stack);

// Empties the stack.
void processMarkStack(ExecEnv* ee, MarkStack& stack, Discovery discovery);
// Scans only until the helpers have asked for work and taken most of the stack.
void processUntilShared(ExecEnv* ee, MarkStack& stack);
// On the collecting thread, once the helpers are at rest: traces all that is on stack 0, in its queue, or overflowed.
void markToCompletion(ExecEnv* ee, Discovery discovery);

// ---- Sharing work (mark_sharing.cpp) ----

constexpr uint32_t kDrainedDepth = PublishQueue::kCapacity / 2;

void publishMarkWork(ExecEnv* ee, MarkStack& stack, uint32_t count);
// Publishes everything if there is much of it and the queue has room.
void publishSurplus(ExecEnv* ee, MarkStack& stack);
bool withdrawOwnWork(ExecEnv* ee, MarkStack& stack);
// Returns when no collector thread has work left.
void markThreadLoop(ExecEnv* ee, MarkStack& stack);
// Makes room on stack 0 during the root scan.
void drainRootMarkStack(ExecEnv* ee);
void printMarkStatistics();

// ---- Overflow (mark_overflow.cpp) ----

struct MarkOverflow {
    uint32_t markOverflowFlag;      // some object waits in the FR bits
    ClassBlock* systemClassResume;  // permanent classes have no such bits, so their walks are resumed instead
    ClassBlock* acsClassResume;
    uint32_t count;  // of recoveries
    bool happened;   // since tools were last told
};
inline constinit MarkOverflow markOverflow{};

// For a full stack: true if the object could be pushed after all.
bool markStackOverflow(MarkStack& stack, Object* object);
void rememberOverflowed(Object* object);
// Pushes what has overflowed; false if there was nothing, or another thread is seeing to it.
bool recoverOverflow(ExecEnv* ee, MarkStack& stack);
// Pushes the system and ACS classes, or leaves the rest of them to the recovery.
void pushPermanentClasses(ExecEnv* ee, MarkStack& stack);

// ---- Roots (roots.cpp) ----

void initStackRangeBuffer();
void scanRoots(ExecEnv* ee);
// With -Xparroot, takes heap classes until one gives work; false when there are none left.
bool markNextListedClass(ExecEnv* ee, MarkStack& stack);
// A callback for words that may hold anything; its argument is the mark stack.
void markValidatedSlot(ExecEnv* ee, Object** slot, void* stack);

// The object whose reference the word is, or null.
inline Object* validatedReference(uintptr_t word) {
    const Object* candidate = pointerTo<Object>(word);
    if (word % kObjectAlignment != 0 || !isCollected(candidate)) return nullptr;
    const bool inRange = word > collection.rangeBase && word < collection.rangeLimit;
    return (inRange || transientHeap.contains(candidate)) && isAllocated(candidate) ? pointerTo<Object>(word) : nullptr;
}

// The helpers, and threads that are not attached, use no objects.
inline bool hasRoots(const ExecEnv* thread) {
    return thread->javaStack && (thread->creationFlags & kThreadNotScanned) == 0;
}

// Visits every object whose reference, or the address of whose data, is in a register or on the native stack of a
// stopped thread or of the caller.
void scanRegistersAndStack(ExecEnv* thread, void (*visit)(Object*), const char* noMemoryMessage);

// ---- Reference objects (references.cpp) ----

struct ReferenceHandling {
    Object* lock;    // Reference.lock, pinned
    Object* refEnd;  // ends the collector's lists
    Object** pending;
    int64_t* softClock;  // counts collections
    int32_t softRefAgeThreshold;
    uint32_t softRefsKept;  // for their youth, in this collection
    uint32_t softCount;     // handed over by the last collection, like the next three
    uint32_t weakCount;
    uint32_t finalCount;
    uint32_t phantomCount;
    bool refsEnqueued;
};
inline constinit ReferenceHandling references{};

void stInitReferenceHandling(ExecEnv* ee);
void softRefAgeLimit();
// Whether a soft reference keeps its referent for its youth, in this collection.
bool keepSoftReference(JavaReference* reference, const ClassBlock* clazz);
// Sets the reference aside if the fate of its referent is open; the marker then leaves that field alone.
bool discoverReference(MarkStack& stack, JavaReference* reference, const ClassBlock* clazz);
void processReferences(ExecEnv* ee);
// The caller holds Reference.lock.
void wakeReferenceHandler(ExecEnv* ee);
// The address of a static that must exist; `name` is interned.
void* getStaticField(ExecEnv* ee, ClassBlock* clazz, const char* name, char signature);
// Stores into a static of a system class, which in the shared modes tells the reset of the store.
void putStaticRef(ExecEnv* ee, ClassBlock* clazz, Object** address, Object* value);

}  // namespace st
