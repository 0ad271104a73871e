// The allocators behind the facade's slots, each in a plain and a traced build. Those without the "st" prefix serve a
// resettable machine, and choose between its two heaps.
#include "classes/class_model.h"
#include "core/print.h"

#include "allocation.h"
#include "heaps/heaps.h"
#include "reset/reusable.h"

namespace st {
namespace {

// The numbers in the message about an array that is too long; each tells the routine that was asked.
enum class LengthMessage { HeapArray = 100, ContextArray, PinnedBytes, Resettable, ResettableContext, Neighbour };

// No exception is raised here: the caller gets null, after a message with the limit and a stack
// trace on stderr.
[[gnu::cold]] Object* refuseLength(ExecEnv* ee, LengthMessage message) {
    jio_fprintf(stderr,
                "JVMST%d: Unable to allocate an array object, Array element exceedes Kyx JDK limit of %u elements\n",
                static_cast<int>(message), kMaxArrayLength);
    printAllocatingStack(ee);
    return nullptr;
}

// Both callers' default paths end here, so a context other than Transient or Middleware panics
// instead of picking a heap. The null gives them something to return.
[[gnu::cold]] Object* refuseContext(ExecEnv* ee, const char* messageCode, const char* routine) {
    jvm.xm.xmPanic(ee, kPanicFatal, "%s: Invalid method_type detected in heap allocation (%s)", messageCode, routine);
    return nullptr;
}

// Callers test the tracepoint first, which spares the name lookup while the event is off. They do
// not test the object, so a failed allocation arrives here as null.
[[gnu::cold]] void traceInstance(ExecEnv* ee, Object* object, const ClassBlock* clazz) {
    char name[256];
    TRACE(stObjectAllocated, collection.count, object, jvm.cl.clClassName2String(ee, clazz->name, name, sizeof(name)));
}

// For an instance `mptr` is the method table's address; for an array the same header word takes
// the length. The tracepoint does not depend on `Traced`, so the plain build has it too.
[[gnu::always_inline]] inline Object* stAllocate(ExecEnv* ee, uintptr_t mptr, uint32_t dataBytes, ArrayType type) {
    TRACE(stAllocate, chunkSizeFor(dataBytes));
    return allocateChunk(ee, mptr, dataBytes, type, "JVMST106");
}

Object* newPinnedInstance(ExecEnv* ee, uintptr_t mptr, uint32_t dataBytes) {
    return stAllocFromPinnedArea(ee, PinnedArea::Objects, mptr, dataBytes, ArrayType::None);
}

// The cast accepts whatever number the stack walk yields; the callers sort out values that name no
// heap.
AllocContext contextOfCaller(ExecEnv* ee) {
    FrameIterator scratch;
    return static_cast<AllocContext>(jvm.xe.xeGetMethodType(ee, &scratch));
}

// ---- Instances ----

template <bool Traced>
Object* stAllocHeapObject(ExecEnv* ee, ClassBlock* clazz) {
    TRACE_CALL_IF(Traced, stAllocHeapObject, clazz);
    const uintptr_t mptr = addressOf(clazz->methodTable);
    Object* object = clazz->hasFlag(ClassBlock::kPinnedInstances)
                         ? newPinnedInstance(ee, mptr, clazz->instanceSize)
                         : stAllocate(ee, mptr, clazz->instanceSize, ArrayType::None);
    // Traced before the finalizer is registered, because registration runs Java code and can turn
    // the result into null although the object was allocated.
    if (Traced && tp::stObjectAllocated.isOn()) traceInstance(ee, object, clazz);
    return clazz->finalizer ? registerIfFinalizable(ee, clazz, object) : object;
}

template <bool Traced>
Object* stAllocConextObject(ExecEnv* ee, ClassBlock* clazz, AllocContext context) {
    // With a single heap the context decides nothing. It is accepted to match the slot's
    // signature, and is traced.
    TRACE_CALL_IF(Traced, stAllocConextObject, clazz, context);
    return stAllocHeapObject<Traced>(ee, clazz);
}

template <bool Traced>
Object* newInstanceIn(ExecEnv* ee, ClassBlock* clazz, AllocContext context, const char* messageCode,
                      const char* routine) {
    if (context == AllocContext::Transient) return stAllocTransientObject<Traced>(ee, clazz);
    if (context == AllocContext::Middleware) return stAllocHeapObject<Traced>(ee, clazz);
    return refuseContext(ee, messageCode, routine);
}

template <bool Traced>
Object* allocObject(ExecEnv* ee, ClassBlock* clazz) {
    TRACE_CALL_IF(Traced, allocObject, clazz);
    const auto own = static_cast<AllocContext>(clazz->contextKind);
    // A class with a fixed context keeps it, and the stack is walked just for those marked
    // OfCaller. If the walk answers OfCaller as well, newInstanceIn refuses it.
    return newInstanceIn<Traced>(ee, clazz, own == AllocContext::OfCaller ? contextOfCaller(ee) : own, "JVMST067",
                                 "allocObject");
}

template <bool Traced>
Object* allocConextObject(ExecEnv* ee, ClassBlock* clazz, AllocContext context) {
    TRACE_CALL_IF(Traced, allocConextObject, clazz, context);
    const auto own = static_cast<AllocContext>(clazz->contextKind);
    // The context passed in takes the place of the stack walk, and likewise yields to a class that
    // has one of its own.
    return newInstanceIn<Traced>(ee, clazz, own == AllocContext::OfCaller ? context : own, "JVMST070",
                                 "allocConextObject");
}

// ---- Arrays ----

[[gnu::always_inline]] inline Object* newHeapArray(ExecEnv* ee, ArrayType type, uint32_t length,
                                                   LengthMessage message) {
    // Lengths come in signed and are converted to unsigned by the call, so -1 appears as
    // 4294967295 and this one comparison also catches negative lengths. It must precede the size
    // computation below.
    if (length > kMaxArrayLength) return refuseLength(ee, message);
    Object* array = stAllocate(ee, length, arrayStorageSize(type, length), type);
    // Records successes alone, whereas the tracepoint in stAllocate fires before the outcome is
    // known.
    if (array) TRACE(stArrayAllocated, collection.count, array, type, length);
    return array;
}

template <bool Traced>
Object* stAllocHeapArray(ExecEnv* ee, ArrayType type, int32_t length) {
    TRACE_CALL_IF(Traced, stAllocHeapArray, type, length);
    return newHeapArray(ee, type, length, LengthMessage::HeapArray);
}

template <bool Traced>
Object* stAllocConextArray(ExecEnv* ee, ArrayType type, int32_t length, AllocContext context) {
    TRACE_CALL_IF(Traced, stAllocConextArray, type, length, context);
    return newHeapArray(ee, type, length, LengthMessage::ContextArray);
}

template <bool Traced>
Object* allocArray(ExecEnv* ee, ArrayType type, int32_t length) {
    TRACE_CALL_IF(Traced, allocArray, type, length);
    // No class is passed that could fix the context, so each call has to walk the stack.
    switch (contextOfCaller(ee)) {
        case AllocContext::Transient: return stAllocTransientArray<Traced>(ee, type, length);
        case AllocContext::Middleware: return newHeapArray(ee, type, length, LengthMessage::Resettable);
        default: return refuseContext(ee, "JVMST068", "allocArray");
    }
}

template <bool Traced>
Object* allocConextArray(ExecEnv* ee, ArrayType type, int32_t length, AllocContext context) {
    TRACE_CALL_IF(Traced, allocConextArray, type, length, context);
    switch (context) {
        case AllocContext::Transient: return stAllocTransientArray<Traced>(ee, type, length);
        case AllocContext::Middleware: return newHeapArray(ee, type, length, LengthMessage::ResettableContext);
        default: return refuseContext(ee, "JVMST069", "allocConextArray");
    }
}

template <bool Traced>
Object* stAllocArrayInHeapOf(ExecEnv* ee, ArrayType type, int32_t length, Object* neighbour) {
    TRACE_CALL_IF(Traced, stAllocArrayInHeapOf, type, length, neighbour);
    // This function fills its slot on every machine, so it makes the choice itself. The thread's
    // flag comes first, and without it the neighbour's address is not examined. Any slice but Main
    // counts as transient.
    if (ee->resettable && sliceOf(neighbour) != Slice::Main) return stAllocTransientArray<Traced>(ee, type, length);
    return newHeapArray(ee, type, length, LengthMessage::Neighbour);
}

template <bool Traced>
Object* stAllocPinnedByteArray(ExecEnv* ee, int32_t length) {
    TRACE_CALL_IF(Traced, stAllocPinnedByteArray, length);
    if (static_cast<uint32_t>(length) > kMaxArrayLength) return refuseLength(ee, LengthMessage::PinnedBytes);
    // The length is passed twice: as the header word, and as the data size, since a byte array
    // needs one byte per element.
    return stAllocFromPinnedArea(ee, PinnedArea::ClassStorage, length, length, ArrayType::Byte);
}

template <bool Traced>
uint32_t stArrayDataSize(ArrayType type, uint32_t length) {
    TRACE_CALL_IF(Traced, stArrayDataSize, type, length);
    // Counts the elements alone, without header or rounding: 10 elements of 4 bytes give 40.
    return length * elementSizeOf(type);
}

// ---- For callers that know the chunk's size and header ----

template <bool Traced>
Object* stAllocSmall(uint32_t size, uintptr_t mptr, uint32_t flags, ExecEnv* ee) {
    TRACE_CALL_IF(Traced, stAllocSmall, size, mptr, flags);
    ee->allocCache.busy = 0;  // the caller may have given up on a carve of its own
    // A limit of 0 turns the caches off, as no unsigned size is below it.
    Object* object = size < stLocalAllocationLimit ? stCacheAlloc(ee, mptr, flags, size) : nullptr;
    // If a refill for the cache was refused just before, takeChunkOrCollect recognises the thread
    // and the collection count and answers 0 without collecting again.
    return object ? object : stAllocFromHeap(ee, mptr, size, flags);
}

template <bool Traced, Contents contents>
Object* stCacheTryAlloc(ExecEnv* ee, uint32_t size, uintptr_t mptr, uint32_t flags) {
    TRACE_CALL_IF(Traced, stCacheTryAlloc, size, mptr, flags, contents);
    // Never refills, so null means that the caller must try another allocator, not that memory has
    // run out.
    return stLocalAllocationLimit != 0 ? carveFromCache<Refilling::Never, contents>(ee, mptr, flags, size) : nullptr;
}

template <bool Traced>
Object* stAllocInstance(ExecEnv* ee, uint32_t size, uintptr_t mptr, uint32_t flags) {
    TRACE_CALL_IF(Traced, stAllocInstance, size, mptr, flags);
    // Arrays must leave before the next line: their `mptr` is a length, and an array of 10
    // elements would have address 10 read as a method table. The plain build is called so that the
    // traced one does not log a second entry.
    if ((flags & ObjectHeader::kArrayFlag) != 0) return stAllocSmall<false>(size, mptr, flags, ee);
    ClassBlock* clazz = pointerTo<MethodTable>(mptr)->clazz;
    Object* object = clazz->hasFlag(ClassBlock::kPinnedInstances)
                         ? newPinnedInstance(ee, mptr, size - sizeof(ObjectHeader))
                         : stAllocSmall<false>(size, mptr, flags, ee);
    if (Traced && tp::stObjectAllocated.isOn()) traceInstance(ee, object, clazz);
    return registerIfFinalizable(ee, clazz, object);
}

// Other threads may be calling through the slots, so each gets its final value in one store.
template <bool Traced>
void installAllocatorBuild(GCFacade& facade) {
    // Read once, so that all slots are chosen for the same kind of machine.
    const bool resettable = storage.resettable;
    ObjectAllocator* const heapObject = stAllocHeapObject<Traced>;
    ArrayAllocator* const heapArray = stAllocHeapArray<Traced>;

    facade.stAllocSystemObject = resettable ? stAllocSystemObject<Traced> : heapObject;
    facade.stAllocSystemArray = resettable ? stAllocSystemArray<Traced> : heapArray;
    facade.stAllocObject = resettable ? allocObject<Traced> : heapObject;
    facade.stAllocHeapObject = heapObject;
    // Without a resettable heap, requests for transient objects go to the main heap.
    facade.stAllocTransientObject = resettable ? stAllocTransientObject<Traced> : heapObject;
    facade.stAllocConextObject = resettable ? allocConextObject<Traced> : stAllocConextObject<Traced>;
    facade.stAllocArray = resettable ? allocArray<Traced> : heapArray;
    facade.stAllocHeapArray = heapArray;
    facade.stAllocTransientArray = resettable ? stAllocTransientArray<Traced> : heapArray;
    facade.stAllocConextArray = resettable ? allocConextArray<Traced> : stAllocConextArray<Traced>;
    facade.stAllocArrayInHeapOf = stAllocArrayInHeapOf<Traced>;
    facade.stAllocPinnedByteArray = stAllocPinnedByteArray<Traced>;
    facade.stArrayDataSize = stArrayDataSize<Traced>;
    facade.stAllocSmall = stAllocSmall<Traced>;
    facade.stCacheTryAlloc = stCacheTryAlloc<Traced, Contents::Cleared>;
    facade.stCacheTryAllocUncleared = stCacheTryAlloc<Traced, Contents::Uncleared>;
    facade.stAllocInstance = stAllocInstance<Traced>;
}

}  // namespace

void installAllocators(GCFacade& facade, bool traced) {
    // The run-time flag becomes a template argument here, so the allocators need not test it on
    // each call.
    traced ? installAllocatorBuild<true>(facade) : installAllocatorBuild<false>(facade);
}

Object* registerIfFinalizable(ExecEnv* ee, ClassBlock* clazz, Object* object) {
    MethodBlock* method = jvm.cl.methods.finalizerRegister;
    // A failed allocation passes through as null. While the register method is still unset, the
    // object is returned unregistered.
    if (!object || !clazz->finalizer || !method) return object;
    // An exception that was pending beforehand says nothing about the registration. Pending before
    // and after, the object is returned; pending only after, the answer is null and the caller
    // sees a failure.
    const bool wasPending = ee->exceptionPending;
    jvm.xe.xeRunJavaMethod(ee, method->clazz, nullptr, nullptr, method, 0, object);
    return ee->exceptionPending && !wasPending ? nullptr : object;
}

}  // namespace st

// The templates have internal linkage, so other files reach the plain builds through these
// pointers, which stay the same whichever build the slots hold.
ObjectAllocator* const stPlainObjectAllocator = st::stAllocHeapObject<false>;
ArrayAllocator* const stPlainArrayAllocator = st::stAllocHeapArray<false>;

const uint8_t* stAllocationTraceBytes() {
    // A reader of two bytes from the returned address relies on this adjacency to cover both
    // tracepoints of the array path.
    static_assert(tp::stArrayAllocated.place == tp::stAllocate.place + 1);
    return &traceActiveBytes[tp::stAllocate.place];
}

Object* stAllocObjectNoFlags(ExecEnv* ee, MethodTable* methodTable, uint32_t dataBytes) {
    // Neither the pinned flag nor the finalizer is looked at, so this suits classes that have
    // neither. `dataBytes` excludes the header.
    return st::stAllocate(ee, addressOf(methodTable), dataBytes, ArrayType::None);
}
