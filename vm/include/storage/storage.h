// Storage: the heaps, allocation and the collector.
//
// No allocator raises an exception: null means that the caller raises OutOfMemoryError. Any allocation may collect, and
// the collector takes the Heap lock and then most of the machine's other locks, so nothing may be allocated under
// "Binclass lock", "Thread queue lock", "JNI Global Reference lock", "Monitor Cache lock" or global locks 1 and 4
// unless the Heap lock was taken first.
#pragma once

#include "diagnostics/diagnostics.h"
#include "facade.h"
#include "storage/subpool.h"

enum class ArrayType : uint8_t;  // storage/object.h
struct AllocCache;               // storage/alloc_cache.h
struct GCFacade;
struct StorageDataArea;

// ---- Start-up and shutdown ----

// Makes the anchor block (a worker attaches to its master's); 0, or a JNI error code. Comes before `stInit`.
int stInitSharedStorage(JvmInstance* instance);
// Checks the options and creates the heaps; 0, or a JNI error code after a message.
int stInit(JvmInstance* instance, GCFacade* facade);
// Starts what needs classes and threads. Until it has run the heap can grow but is never collected. Answers false, with
// an exception pending, if the reference classes cannot be loaded.
bool stInitLate(ExecEnv* ee);
// Ends the collector's helper threads.
void stShutdown(ExecEnv* ee);
// Installs the traced or the plain builds of the hot operations; answers 0.
int stSetHighUseVariants(ExecEnv* ee, int on);

// At a thread's attach and detach.
void stInitThreadWriteBarrier(ExecEnv* ee);
void stReleaseAllocCache(ExecEnv* ee, AllocCache* cache);

// ---- Allocation ----

// Which heap a resettable machine allocates in.
enum class AllocContext : uint8_t { Transient = 1, Middleware = 2, OfCaller = 3 };

// A zeroed, unmovable class object. The method table may still be null while the first classes are being loaded.
using ClassObjectAllocator = Object*(ExecEnv* ee, uint32_t dataBytes, MethodTable* methodTable);
// A zeroed instance, pinned if its class asks for that and registered with the finalizer if it has one.
using ObjectAllocator = Object*(ExecEnv* ee, ClassBlock* clazz);
// A zeroed array. The caller stores the element class of an array of references. A negative length counts as too large.
using ArrayAllocator = Object*(ExecEnv* ee, ArrayType type, int32_t length);
using ContextObjectAllocator = Object*(ExecEnv* ee, ClassBlock* clazz, AllocContext context);
using ContextArrayAllocator = Object*(ExecEnv* ee, ArrayType type, int32_t length, AllocContext context);
using NeighbourArrayAllocator = Object*(ExecEnv* ee, ArrayType type, int32_t length, Object* neighbour);
using PinnedByteArrayAllocator = Object*(ExecEnv* ee, int32_t length);
using ArrayCloner = Object*(ExecEnv* ee, Object* array);

// For callers that have worked out the chunk size and the header words themselves.
using SmallAllocator = Object*(uint32_t chunkSize, uintptr_t mptr, uint32_t flags, ExecEnv* ee);
using SizedAllocator = Object*(ExecEnv* ee, uint32_t chunkSize, uintptr_t mptr, uint32_t flags);

// The bytes of the elements alone, without the element-class word.
using ArraySizeQuery = uint32_t(ArrayType type, uint32_t length);

ClassObjectAllocator stAllocSystemClassObject;
ClassObjectAllocator stAllocClassObject;
// An instance of `dataBytes` that is neither pinned nor registered, whatever its class says.
Object* stAllocObjectNoFlags(ExecEnv* ee, MethodTable* methodTable, uint32_t dataBytes);

// Straight from the thread's cache, refilling it if need be. Null means only that the caller must take the heap's path.
Object* stCacheAlloc(ExecEnv* ee, uintptr_t mptr, uint32_t flags, uint32_t chunkSize);
Object* stCacheAllocUncleared(ExecEnv* ee, uintptr_t mptr, uint32_t flags, uint32_t chunkSize);
Object* stCacheAllocArray(ExecEnv* ee, uintptr_t mptr, uint32_t chunkSize, ArrayType type);

// Machine code may carve an instance or an array from the thread's cache itself, in the order that
// storage/alloc_cache.h lays down, where the allocator in the facade's slot would only have carved it: while the slot
// holds the plain allocator below, the chunk is smaller than `stLocalAllocationLimit` and fits in `remaining`, an
// instance's class is neither pinned nor finalizable, and the allocation trace points are off. Anything else goes to
// the slot.
extern ObjectAllocator* const stPlainObjectAllocator;
extern ArrayAllocator* const stPlainArrayAllocator;
// The active bytes of the trace points of every allocation and of a new array, in this order and side by side.
const uint8_t* stAllocationTraceBytes();

// While caches are off, every allocation takes the heap's path and is seen by the profiler.
void stEnableLocalAllocation();
void stDisableLocalAllocation();

// ---- Objects ----

// The canonical string with this text; null without memory.
Object* stInternString(ExecEnv* ee, Object* string);

using IdentityHash = int32_t(Object* object);  // 0 for null, never negative
using ContentionBitChange = void(ExecEnv* ee, Object* object);
using ObjectPredicate = int(ExecEnv* ee, Object* object);

// Both take the address of the object's data. Pins nest. Pinning fails without memory, unpinning if there is no pin.
bool stPinObject(ExecEnv* ee, void* data);
bool stUnpinObject(ExecEnv* ee, void* data);

// A weak reference is the address of a word that holds its referent, or null once that has died. Null without memory.
Object** stNewWeakGlobalRef(ExecEnv* ee, Object* object);
// False if the reference is not a live weak reference.
bool stDeleteWeakGlobalRef(ExecEnv* ee, Object** reference);

// ---- Loaded classes: one list for each heap that holds class blocks, the newest first ----

// The caller holds the "Binclass lock".
bool stAddToLoadedClasses(ExecEnv* ee, ClassBlock* clazz);
// Unlinks a class that could not be finished and frees it with `clFreeClass`.
void stRemoveLoadedClass(ExecEnv* ee, ClassBlock* clazz);
ClassBlock* stGetSystemClassList();
ClassBlock* stGetACSClassList();
ClassBlock* stGetHeapClassList();

// A walk stops at the first visit that answers false, and then answers false itself. It takes no lock.
using ClassVisitor = bool (*)(ExecEnv* ee, ClassBlock* clazz, void* argument);
bool stForAllLoadedClasses(ExecEnv* ee, ClassVisitor visit, void* argument);
bool stForAllSystemClasses(ExecEnv* ee, ClassVisitor visit, void* argument);
bool stForAllHeapClasses(ExecEnv* ee, ClassVisitor visit, void* argument);

// ---- Collection ----

// The collector reads the reason as the number of bytes wanted, which is why the profiler's forces a compaction.
enum class GCRequest : int32_t { Profiler = -1, Dump = 0, Explicit = 1, NoCompact = 2 };

// Dropped while collection is disabled, and, but for `NoCompact`, under -Xdisableexplicitgc.
void stRequestGC(ExecEnv* ee, GCRequest reason);
// The collection request of the query table that `Kyx_GetInterface` hands out: 1 when it collected.
namespace st {
int stGcInterfaceCollect(ExecEnv* ee, void* unused, int flag);
}
void stRunFinalizersOnExit(ExecEnv* ee);
// The collection at the reset of a resettable machine; 0 if the reset failed.
int performResetGC(ExecEnv* ee);
bool stIsResetGCActive();
// Takes effect at the next collection. A null file name keeps the present destination.
void stSetVerboseGC(ExecEnv* ee, bool on, bool concurrentOn, const char* fileName, int files, int collectionsPerFile);
// Stops the world, checks every heap structure and prints the verdict; 1 if all is well.
int verifyHeap(ExecEnv* ee);

// Sections between these two nest; no collection starts during one.
void stDisableGC(ExecEnv* ee);
void stEnableGC(ExecEnv* ee);
void stLockHeap(ExecEnv* ee);
void stUnlockHeap(ExecEnv* ee);
// Every lock that a thread must not hold while it is suspended; for one that is about to suspend another.
void stAcquireAllLocks(ExecEnv* ee);
void stReleaseAllLocks(ExecEnv* ee);

// ---- Questions. They take no lock, so they are exact only while the world is stopped. ----

// The maximum that the heap was reserved for: -Xmx, or the default that storage chose.
int64_t stMaxMemory();
int64_t stTotalMemory();  // with the system heap, so it may exceed -Xmx
int64_t stFreeMemory();
int64_t stGetLastGCTime();  // the 32-bit millisecond clock at the end of the last collection
uint32_t stTotalHeapSize();

bool stIsValidObject(ExecEnv* ee, const void* address);  // aligned and inside some heap
bool stIsValidRef(ExecEnv* ee, const void* address);     // the same, or null
bool stIsValidRefStrict(ExecEnv* ee, const void* address);
// The reference of an object that is allocated now: not free space, not the middle of an object, not a place that an
// object has left.
bool stIsObjectReference(ExecEnv* ee, const void* address);
bool stIsHeapDataPointer(ExecEnv* ee, const void* address);
bool stIsOutsideHeaps(ExecEnv* ee, const void* address);  // reads the word below the address
bool stIsInHeap(ExecEnv* ee, const void* address);        // the main heap
bool stCheckClassRef(ExecEnv* ee, ClassBlock* clazz);
// Does the store make a lasting object refer to one that a reset discards?
bool stCheckCrossHeapReference(ExecEnv* ee, const void* holder, const Object* value, int flag);

// One record of the invocation interface's heap-area query.
struct HeapArea {
    enum class Kind : uint32_t { TransientHeap = 1, MainHeap = 2, SharedMemory = 5 };
    static constexpr uint32_t kWholeSegment = 0xFFFFFFFF;

    Kind kind;
    uint32_t detail;  // a heap's allocation failures, a pool's number, or `kWholeSegment`
    uint64_t first;   // free bytes; the segment's pages
    uint64_t second;  // total bytes; the segment's pages in use
};
static_assert(sizeof(HeapArea) == 24);

// Always stores the count; answers JNI_EINVAL if the buffer is too small for that many records.
int stGetHeapAreas(ExecEnv* ee, int32_t* count, HeapArea* areas, uint32_t bufferBytes);
// The finalizable objects that a reset would discard.
int32_t stCountTransientEntries(ExecEnv* ee);

// ---- The write barrier (see storage/object.h) ----

using BarrierQuery = int(ExecEnv* ee);

struct BarrierModes {
    uint32_t resettable;
    uint32_t untouched;
    uint32_t concurrent;
};
void stGetBarrierModes(BarrierModes* modes);

// Counts, for the statistics of concurrent marking, a suspension that had to wait for its target.
void stCountThreadSuspension(ExecEnv* target);

// ---- For tools and dumps ----

using HeapVisitor = void (*)(ExecEnv* ee, Object* object, void* argument);
enum class WalkMode : int32_t { Checked = 0, Plain = 1 };
using HeapDumpWriter = void (*)(ExecEnv* ee, const char* kindOrFormat, ...);

void stWalkHeapObjects(ExecEnv* ee, HeapVisitor visit, void* argument);
// Stops the world. Answers null, or the position at which the walk had to give up.
Object* stWalkHeap(ExecEnv* ee, HeapVisitor visit, void* argument, WalkMode mode);
ClassBlock* stObjectInfo(ExecEnv* ee, Object* object, int32_t* kind, uint32_t* dataBytes);
void stSetProfilerFlag(ExecEnv* ee, int value);
void stPostJVMMIHeapEvent(ExecEnv* ee, const char* message);
DumpSectionWriter stDumpComponentInfo;
void stDumpObjectRecord(ExecEnv* ee, Object* object, void* dumpContext);
void stHeapDump(int flags, int signal, void* info, void* context, HeapDumpWriter write, const char* threadText,
                ExecEnv* ee);

// What storage and the compiler library share. The library may install the hooks.
struct StorageLinkBlock {
    using LockHook = void (*)(ExecEnv* ee);

    MethodBlock* registerFinalizer;
    const uintptr_t* heapBase;
    const uintptr_t* heapLimit;
    decltype(&stCacheAlloc) cacheAlloc;
    decltype(&stCacheAllocUncleared) cacheAllocUncleared;
    uint32_t* const* allocBits;
    decltype(&stCacheAllocArray) cacheAllocArray;
    ClassBlock* finalizerClass;
    void* unused[3];
    LockHook beforeAllLocks;
    LockHook afterAllLocks;
    LockHook lockCodeTables;  // these two stand in for global locks 12 and 13
    LockHook unlockCodeTables;
};
static_assert(sizeof(StorageLinkBlock) == 60);

// The routine in a VARYING slot depends on the machine's mode or on the "highuse" trace option, so these can be called
// only through the facade. DATA slots are not routines.
// clang-format off
#define ST_FACADE_SLOTS(SLOT, EMPTY, VARYING, DATA) \
    SLOT(stInitLate) SLOT(stShutdown) SLOT(stAllocObjectNoFlags) SLOT(stAllocSystemClassObject) \
    VARYING(ClassObjectAllocator, stAllocShareableClassObject) \
    SLOT(stAllocClassObject) \
    VARYING(ClassObjectAllocator, stAllocTransientClassObject) \
    VARYING(ObjectAllocator, stAllocSystemObject) \
    VARYING(ArrayAllocator, stAllocSystemArray) \
    VARYING(ObjectAllocator, stAllocObject) \
    VARYING(ObjectAllocator, stAllocHeapObject) \
    VARYING(ObjectAllocator, stAllocTransientObject) \
    VARYING(ContextObjectAllocator, stAllocConextObject) \
    VARYING(ArrayAllocator, stAllocArray) \
    VARYING(ArrayAllocator, stAllocHeapArray) \
    VARYING(ArrayAllocator, stAllocTransientArray) \
    VARYING(ContextArrayAllocator, stAllocConextArray) \
    VARYING(NeighbourArrayAllocator, stAllocArrayInHeapOf) \
    VARYING(ArrayCloner, stClonePrimitiveArrayToSystemHeap) \
    VARYING(PinnedByteArrayAllocator, stAllocPinnedByteArray) \
    SLOT(stInternString) SLOT(stRequestGC) SLOT(stRunFinalizersOnExit) SLOT(stNewWeakGlobalRef) \
    SLOT(stDeleteWeakGlobalRef) SLOT(stRemoveLoadedClass) SLOT(stAcquireAllLocks) SLOT(stReleaseAllLocks) \
    SLOT(stEnableGC) SLOT(stDisableGC) SLOT(stLockHeap) SLOT(stUnlockHeap) \
    VARYING(ArraySizeQuery, stArrayDataSize) \
    VARYING(ObjectPredicate, stIsObjectLive) \
    SLOT(stIsValidObject) SLOT(stIsOutsideHeaps) SLOT(stCheckCrossHeapReference) SLOT(stIsHeapDataPointer) \
    SLOT(stIsValidRef) SLOT(stIsValidRefStrict) SLOT(stCheckClassRef) SLOT(stIsInHeap) SLOT(stUnpinObject) \
    SLOT(stPinObject) SLOT(stWalkHeapObjects) SLOT(stWalkHeap) SLOT(stDumpObjectRecord) \
    SLOT(stCountTransientEntries) SLOT(stGetHeapAreas) SLOT(stDumpComponentInfo) SLOT(stPostJVMMIHeapEvent) \
    SLOT(stObjectInfo) SLOT(stTotalHeapSize) SLOT(stSetProfilerFlag) SLOT(stEnableLocalAllocation) \
    SLOT(stDisableLocalAllocation) SLOT(stFreeMemory) SLOT(stTotalMemory) SLOT(stGetLastGCTime) \
    VARYING(IdentityHash, stIdentityHash) \
    SLOT(stGetSystemClassList) SLOT(stGetACSClassList) SLOT(stGetHeapClassList) SLOT(stAddToLoadedClasses) \
    SLOT(stForAllLoadedClasses) SLOT(stForAllSystemClasses) SLOT(stForAllHeapClasses) SLOT(performResetGC) \
    VARYING(ContentionBitChange, stSetContentionBit) \
    VARYING(ContentionBitChange, stClearContentionBit) \
    VARYING(ObjectPredicate, stTestContentionBit) \
    DATA(StorageLinkBlock, linkBlock) \
    EMPTY(72) EMPTY(73) \
    SLOT(stInitThreadWriteBarrier) \
    VARYING(BarrierQuery, stWriteBarrierNeeded) \
    SLOT(stGetBarrierModes) SLOT(verifyHeap) SLOT(stCreateSubpool) SLOT(stSubpoolAlloc) SLOT(stSubpoolFree) \
    SLOT(stDestroySubpool) SLOT(stEmptySubpool) SLOT(stReleaseAllocCache) \
    VARYING(SmallAllocator, stAllocSmall) \
    VARYING(SizedAllocator, stCacheTryAlloc) \
    VARYING(SizedAllocator, stCacheTryAllocUncleared) \
    VARYING(SizedAllocator, stAllocInstance) \
    SLOT(stCountThreadSuspension) SLOT(stIsResetGCActive) SLOT(stSetVerboseGC) SLOT(stHeapDump) \
    DATA(StorageDataArea, data)
// clang-format on

#define ST_TYPED_SLOT(Type, name) Type* name;

struct GCFacade {
    FacadeHeader header;
    ST_FACADE_SLOTS(FACADE_SLOT, FACADE_EMPTY_SLOT, ST_TYPED_SLOT, ST_TYPED_SLOT)
};
static_assert(sizeof(GCFacade) == 388);
static_assert(offsetof(GCFacade, linkBlock) == sizeof(FacadeHeader) + 71 * sizeof(void*));
static_assert(offsetof(GCFacade, stDestroySubpool) == sizeof(FacadeHeader) + 81 * sizeof(void*));
static_assert(offsetof(GCFacade, stHeapDump) == sizeof(FacadeHeader) + 91 * sizeof(void*));
