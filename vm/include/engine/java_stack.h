// A thread's Java stack, its local references, and the cursor over all of its frames.
//
// Interpreted methods run on the machine stack (engine/frames.h). The Java stack is a chain of chunks that holds what
// the machine's own code pushes: a native frame for each call of a native method, each call into Java and each
// PushLocalFrame. The slots of those frames are the JNI local references.
//
//     chunk:  | header | base frame | slots | native frame | slots ...      end |
//     chunk:  | header | ... more slots of that frame | native frame | slots | top
//
// Only the owning thread changes a Java stack, but a collection may stop it at any instruction and walk the stack,
// so a frame is published only once it is complete.
#pragma once

#include <cstddef>
#include <cstdint>

#include "jni.h"
#include "types.h"

struct MmiLink;

// One word of a frame: a reference, a primitive value or half of one, or a link of the free-slot list.
union StackSlot {
    Object* object;
    StackSlot* nextFree;
    int32_t intValue;
    uint32_t bits;
    float floatValue;
};
static_assert(sizeof(StackSlot) == 4);

struct JavaStackChunk {
    ExecEnv* owner;
    JavaStackChunk* previous;
    JavaStackChunk* next;  // stays linked after use, and is reused
    StackSlot* end;
    uint32_t totalBytes;  // of the slots in this chunk and all before it

    StackSlot* slots() { return reinterpret_cast<StackSlot*>(this + 1); }
    bool contains(const void* address) { return address >= slots() && address < end; }
};
static_assert(sizeof(JavaStackChunk) == 20);

struct JavaFrame {
    // The constant-pool word of a thread's first frame; that of every other native frame is null, except that a call
    // into Java keeps the pool of its call fragment there.
    static constexpr uintptr_t kBaseFrameMark = 1;
    static constexpr uint8_t kBaseFrameFlags = 2;
    static constexpr uintptr_t kLinkModeMask = 3;
    // A frame that compiled code lays out for a Java method ends before `freeSlots`.
    static constexpr int32_t kJavaHeaderWords = 13;
    static constexpr int32_t kNativeHeaderWords = 16;

    void* constantPool;
    MmiLink* savedLink;
    StackSlot* top;  // the next free slot
    StackSlot* locals;
    JavaFrame* previous;
    JavaStackChunk* chunk;  // holds the newest slots, which may have spilled out of the frame's own chunk
    uint8_t* lastPC;
    MethodBlock* method;  // null unless this is the frame of a native method
    Object* monitor;
    uintptr_t link;  // the thread's newest frame of either kind when this one was pushed, with the exec mode
    uint32_t reserved;
    uint8_t flags;
    int32_t extraSlots;    // in use above `top`
    StackSlot* freeSlots;  // in ascending order of address
    StackSlot* lastFreed;  // null, or a member of that list: where the next search for a place may begin
    int32_t capacity;      // local references promised; exceeding it is only reported

    StackSlot* slots() { return reinterpret_cast<StackSlot*>(this + 1); }
};
static_assert(sizeof(JavaFrame) == JavaFrame::kNativeHeaderWords * sizeof(StackSlot));
static_assert(offsetof(JavaFrame, link) == 36 && offsetof(JavaFrame, freeSlots) == 52);

namespace xe {
// What a native method, or a call into Java, may use without asking.
constexpr int32_t kDefaultLocalCapacity = 16;
}  // namespace xe

// A thread's exec mode is 0 while it interprets. In this mode raising an exception sets the flag but makes no object.
constexpr uint32_t kExecModeInterpreting = 0;
constexpr uint32_t kExecModeNoExceptionObjects = 2;

// Chunks and frames. Growing fails with StackOverflowError (the -Xoss limit) or OutOfMemoryError pending.

enum class NativeFrameKind : int32_t { NativeMethod = 0, LocalReferences = 1 };

// A chunk of at least `words` slots linked after `previous` (which may be null), or null.
JavaStackChunk* xeCreateStack(ExecEnv* ee, JavaStackChunk* previous, int32_t words);
// Frees the chunk and all after it.
void xeFreeStacks(ExecEnv* ee, JavaStackChunk* chunk);
// Moves `chunk` and `position` to a following chunk with room for a frame of `words` slots.
bool xeGrowStack(ExecEnv* ee, JavaStackChunk** chunk, StackSlot** position, int32_t words);
// The same, leaving `skipWords` free at the start and moving `copyWords` of `locals` (which may be null) there.
bool xeExtendStack(ExecEnv* ee, JavaStackChunk** chunk, StackSlot** position, StackSlot** locals, int32_t copyWords,
                   int32_t skipWords, int32_t words);
// Lays out the first frame of a Java stack at the start of the chunk.
JavaFrame* xeInitLocalFrame(ExecEnv* ee, JavaStackChunk* chunk, int32_t capacity);
// Pushes a frame with room for `capacity` slots and makes it current; null on failure.
JavaFrame* xeCreateNativeFrame(ExecEnv* ee, JavaFrame* previous, int32_t argumentWords, MethodBlock* method,
                               NativeFrameKind kind, int32_t capacity);
// Pops the current frame and returns the one that is current afterwards.
JavaFrame* xeDeleteNativeFrame(ExecEnv* ee);

// Reference slots. The global references are the slots of one more frame, which its users lock.

// JNI_OK or JNI_ENOMEM.
jint xeEnsureLocalCapacity(ExecEnv* ee, int32_t count);
// Null for a null object. A full global frame gives null with nothing pending; any other full frame is fatal.
jobject xeNewLocalRef(ExecEnv* ee, JavaFrame* frame, Object* object);
// Ignores null, a slot that is already free and a slot of another frame.
void xeDeleteLocalRef(ExecEnv* ee, JavaFrame* frame, jobject reference);

// Reporting the slots to the collector and the profiler. A range holds stale words and free-list links as well as
// references, so its reader must test each word; `exact` is always 0. The frame and method callbacks may be null.

// The kinds of root, as the profiling interface numbers them.
constexpr int32_t kRootKindGlobalRef = 1;
constexpr int32_t kRootKindLocalRef = 2;
constexpr int32_t kRootKindJavaFrame = 3;

enum class JniRefKind : int32_t { Global = 0, Local = 1 };

using FrameCallback = void (*)(ExecEnv* ee, JavaFrame* frame);
using MethodClassCallback = void (*)(ExecEnv* ee, Object** classSlot, int32_t rootKind, int32_t frameIndex,
                                     int32_t isLocal);
using SlotRangeCallback = void (*)(ExecEnv* ee, Object** first, Object** end, int32_t rootKind, int32_t frameIndex,
                                   int32_t isGlobal, int32_t exact);

// Reports every frame of `thread`'s Java stack; `ee` is only passed on to the callbacks.
void xeScanThreadFrames(ExecEnv* ee, ExecEnv* thread, FrameCallback onFrame, MethodClassCallback onMethod,
                        SlotRangeCallback onRange, int32_t rootKind, bool profiling);
void xeScanFrameSlots(ExecEnv* ee, FrameCallback onFrame, MethodClassCallback onMethod, SlotRangeCallback onRange,
                      JavaFrame* frame, StackSlot* top, int32_t frameIndex, int32_t rootKind, bool profiling);
// Reports all global references, or all local references of `thread`.
void xeScanJniRefs(ExecEnv* ee, ExecEnv* thread, JniRefKind kind, SlotRangeCallback onRange, bool profiling);

// Walking frames, newest first, whichever stack they are on. Frames without a method are visited too. Another
// thread's frames may be walked only while it is stopped.
//
//     FrameIterator frames;
//     for (xeFrameFirst(ee, &frames); xeFrameValid(&frames); xeFrameNext(&frames)) ...

struct FrameIterator {
    enum Kind : uint32_t { kJavaFrame = 0, kInterpreterFrame = 1 };

    Kind kind;
    void* frame;      // a JavaFrame, or the anchor word of an interpreter frame; null at the end
    uintptr_t limit;  // the caller-frame word that ends a run of interpreter frames
};
static_assert(sizeof(FrameIterator) == 12);

void* xeFrameFirst(ExecEnv* ee, FrameIterator* iterator);
FrameIterator* xeFrameCopy(FrameIterator* source, FrameIterator* destination);
FrameIterator* xeFrameNext(FrameIterator* iterator);
int32_t xeFrameValid(const FrameIterator* iterator);
MethodBlock* xeFrameMethod(const FrameIterator* iterator);
// Null until the frame first calls out.
uint8_t* xeFramePC(const FrameIterator* iterator);
// Local 0 of an interpreter frame, else null.
Object* xeFrameThis(const FrameIterator* iterator);
void xeFrameNop();
int32_t xeFrameIsCompiled(const FrameIterator* iterator);
int32_t xeFrameMarkBit(const FrameIterator* iterator);
uintptr_t xeFrameToWord(const FrameIterator* iterator);
void* xeFrameFromWord(FrameIterator* iterator, uintptr_t word);
void* xeFrameAddress(const FrameIterator* iterator);
uint8_t* xeFrameLastPC(const FrameIterator* iterator);
void xeFrameSetLastPC(const FrameIterator* iterator, uint8_t* pc);
StackSlot* xeFrameLocalAddress(const FrameIterator* iterator, int32_t index);

// Two-word locals of an interpreter frame, by the address of their first word.
int64_t xeGetLocalLong(ExecEnv* ee, const StackSlot* local);
double xeGetLocalDouble(ExecEnv* ee, const StackSlot* local);
void xeSetLocalLong(ExecEnv* ee, StackSlot* local, int64_t value);
void xeSetLocalDouble(ExecEnv* ee, StackSlot* local, double value);

// The thread's newest frame.
int32_t xeHasJavaFrame(ExecEnv* ee);
void* xeCurrentFrame(ExecEnv* ee);
MethodBlock* xeCurrentMethod(ExecEnv* ee);
ClassBlock* xeCurrentClass(ExecEnv* ee);
uint8_t* xeCurrentPC(ExecEnv* ee);

// Returns the old mode.
uint32_t xeSetExecMode(ExecEnv* ee, uint32_t mode);
uint32_t xeGetExecMode(ExecEnv* ee);

// The heap in which the running code allocates in the reusable mode. xeGetMethodType answers it and notes in `scratch`
// whose it is, so that xeSetMethodType can change it and later put it back.
constexpr int32_t kMethodTypeTransient = 1;
constexpr int32_t kMethodTypeMiddleware = 2;
int32_t xeGetMethodType(ExecEnv* ee, FrameIterator* scratch);
void xeSetMethodType(FrameIterator* scratch, int32_t methodType);

// Callers. Frames without a method and those of reflective invocation do not count; a native method's frame does.

void xeSkipFrames(ExecEnv* ee, FrameIterator* iterator, int32_t count);
// The class of the frame `depth` below the newest, or null.
ClassBlock* xeGetCallerClass(ExecEnv* ee, int32_t depth);
ClassBlock* xeFindClassFromCaller(ExecEnv* ee, const char* name, bool initialize);
// Frames of bytecode methods on a java.lang.Thread; -1 with NullPointerException pending for null.
int32_t xeCountStackFrames(ExecEnv* ee, jobject thread);

// The same walk as records, whose layout a compiler library relies on.

struct AfiFrame {
    MethodBlock* method;
    uint8_t* pc;
    int32_t compiled;
};

struct AfiFrameRecord {
    ExecEnv* ee;  // set by the caller
    uint32_t reserved;
    uint8_t unusedHead[352];
    AfiFrame frame;  // the one last delivered
    uint8_t unusedTail[248];
    FrameIterator iterator;
};
static_assert(sizeof(AfiFrameRecord) == 632 && offsetof(AfiFrameRecord, frame) == 360);

// The caller provides room for `capacity` entries behind the record.
struct AfiWalkRecord {
    ExecEnv* ee;
    int32_t capacity;  // 0: only count
    int32_t count;
    uint32_t reserved;
    uint8_t unused[352];

    AfiFrame* entries() { return reinterpret_cast<AfiFrame*>(this + 1); }
};
static_assert(sizeof(AfiWalkRecord) == 368);

int32_t afiStart(AfiFrameRecord* record);
// 0 when a frame was delivered, 1 at the end.
int32_t afiNext(AfiFrameRecord* record);
void afiEnd(AfiFrameRecord* record);
// 0 when all frames were walked, 1 when the capacity ran out first.
int32_t afiWalkAll(AfiWalkRecord* walk);
// Writes one of the compiler library's assertion texts; the destination has room for kAfiAssertSize bytes.
constexpr size_t kAfiAssertSize = 128;
void afiFormatAssert(char* destination, int32_t index);
