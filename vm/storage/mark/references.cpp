// Soft, weak, final and phantom references.
//
// The marker sets a reference aside if its referent is not yet known to be live. After the mark the references are
// decided kind by kind, from the strongest to the weakest: the first two kinds are cleared, the other two keep their
// referents alive, and all are handed to the class library through Reference.pending.
//
// A reference's `next` is null while it is active. It links the collector's lists, and then the pending list.
#include <utility>

#include "platform/atomic.h"

#include "allocation/allocation.h"
#include "compaction/compaction.h"
#include "mark.h"
#include "tables/tables.h"

namespace st {
namespace {

// A soft reference that has not been used for this many collections is cleared, sooner while the heap keeps growing.
constexpr int32_t kUsualSoftAge = 32;
constexpr int32_t kSoftAgeByGrowth[] = {kUsualSoftAge, 6, 4, 2, 1};

// The statics of a shared class in this state are watched for stores.
constexpr uint32_t kStaticsWatched = 3;

void setNext(JavaReference* reference, Object* next) {
    reference->next = next;
    icRecordSlot(&reference->next);
}

class ReferenceList {
public:
    ReferenceList() = default;
    explicit ReferenceList(Object* head) : head_(head) {}

    bool isEmpty() const { return head_ == references.refEnd; }
    void push(JavaReference* reference) { setNext(reference, std::exchange(head_, reference)); }

    // Leaves the reference active; null at the end.
    JavaReference* pop() {
        if (isEmpty()) return nullptr;
        JavaReference* reference = JavaReference::from(head_);
        head_ = std::exchange(reference->next, nullptr);
        icForgetSlot(&reference->next);
        return reference;
    }

private:
    Object* head_ = references.refEnd;
};

struct ListsByKind {
    ReferenceList soft;
    ReferenceList weak;
    ReferenceList final;
    ReferenceList phantom;
};

const ClassBlock* classOf(const Object* instance) { return instance->methodTable->clazz; }

void sortByKind(ExecEnv* ee, JavaReference* reference, ListsByKind& lists) {
    const ClassBlock* clazz = classOf(reference);
    if (clazz->hasFlag(ClassBlock::kSoftReference)) {
        lists.soft.push(reference);
    } else if (clazz->hasFlag(ClassBlock::kWeakReference)) {
        lists.weak.push(reference);
    } else if (clazz->hasFlag(ClassBlock::kPhantomReference)) {
        lists.phantom.push(reference);
    } else if (!clazz->hasFlag(ClassBlock::kFinalReference)) {
        jvm.xm.xmPanic(ee, kPanicFatal, "Reference of unknown type: %s", clazz->name);
    } else if (sliceOf(reference) == Slice::Transient) {
        markAndPush(rootStack(), reference->referent);  // the reset finalizes these
    } else {
        lists.final.push(reference);
    }
}


void handOver(ExecEnv* ee, JavaReference* reference) {
    setNext(reference, *references.pending ? *references.pending : reference);
    putStaticRef(ee, jvm.cl.classes.reference, references.pending, reference);
    references.refsEnqueued = true;
}

bool finalizesClassLoader(const JavaReference* reference) {
    return classOf(reference)->hasFlag(ClassBlock::kFinalReference) && !reference->referent->isArray()
           && classOf(reference->referent)->name == jvm.cl.names.loaderFinalizerClass;
}

enum class Referent { Clear, Keep };

// All of a list is judged by the same marks, so objects that refer to each other are finalized together. With
// `deferred`, the finalizers of class loaders are put there and not judged yet. Answers the number handed over.
uint32_t enqueueReferences(ExecEnv* ee, ReferenceList list, Referent treatment, ReferenceList* deferred = nullptr) {
    ReferenceList dead;
    while (JavaReference* reference = list.pop()) {
        if (!isDead(reference->referent)) continue;
        (deferred && finalizesClassLoader(reference) ? *deferred : dead).push(reference);
    }
    uint32_t count = 0;
    for (; JavaReference* reference = dead.pop(); count++) {
        if (treatment == Referent::Clear) {
            reference->referent = nullptr;
            icForgetSlot(&reference->referent);
        } else {
            markAndPush(rootStack(), reference->referent);
            markToCompletion(ee, Discovery::Off);
        }
        handOver(ee, reference);
    }
    return count;
}

}  // namespace

void stInitReferenceHandling(ExecEnv* ee) {
    TRACE_CALL(stInitReferenceHandling);
    const WellKnownClasses& classes = jvm.cl.classes;
    const WellKnownNames& names = jvm.cl.names;
    Object* lock = *static_cast<Object**>(getStaticField(ee, classes.reference, names.lock, 'L'));
    atomicOr(&lock->header()->olink, ObjectHeader::kPinned);
    references.lock = lock;
    references.pending = static_cast<Object**>(getStaticField(ee, classes.reference, names.pending, 'L'));
    references.softClock = static_cast<int64_t*>(getStaticField(ee, classes.softReference, names.clock, 'J'));
    linkBlock.registerFinalizer = jvm.cl.methods.finalizerRegister;
    linkBlock.finalizerClass = classes.finalizer;

    references.refEnd = stAllocateInArea(ee, 0, 0, ArrayType::Byte);
    if (!references.refEnd) panicNoMemory("GC: Failed to allocate refEnd object");
}

bool keepSoftReference(JavaReference* reference, const ClassBlock* clazz) {
    if (collection.clearAllSoftRefs || !clazz->hasFlag(ClassBlock::kSoftReference)) return false;
    const auto age = static_cast<int32_t>(*references.softClock - JavaSoftReference::from(reference)->timestamp);
    if (age >= references.softRefAgeThreshold) return false;
    atomicAdd(&references.softRefsKept, 1);
    return true;
}

void softRefAgeLimit() {
    int32_t growth = 0;
    for (const int32_t change : history.heapGrowthHistory) growth += (change > 0) - (change < 0);
    references.softRefAgeThreshold =
        vmOptions.softRefThreshold >= 0 ? vmOptions.softRefThreshold : kSoftAgeByGrowth[largerOf(growth, 0)];
}

bool discoverReference(MarkStack& stack, JavaReference* reference, const ClassBlock* clazz) {
    if (reference->next || !isDead(reference->referent) || keepSoftReference(reference, clazz)) return false;
    reference->next = std::exchange(stack.discoveredRefs, reference);
    return true;
}

void processReferences(ExecEnv* ee) {
    TRACE_CALL(processReferences);
    ++*references.softClock;
    ListsByKind lists;
    for (MarkStack& stack : markStacks()) {
        ReferenceList discovered(std::exchange(stack.discoveredRefs, references.refEnd));
        while (JavaReference* reference = discovered.pop()) sortByKind(ee, reference, lists);
    }
    markToCompletion(ee, Discovery::Off);

    references.softCount = enqueueReferences(ee, lists.soft, Referent::Clear);
    references.weakCount = enqueueReferences(ee, lists.weak, Referent::Clear);
    // A class loader's libraries must stay loaded while an object that is about to be finalized can still reach it.
    ReferenceList loaders;
    references.finalCount = enqueueReferences(ee, lists.final, Referent::Keep, &loaders);
    references.finalCount += enqueueReferences(ee, loaders, Referent::Keep);
    references.phantomCount = enqueueReferences(ee, lists.phantom, Referent::Keep);
}

void wakeReferenceHandler(ExecEnv* ee) {
    if (std::exchange(references.refsEnqueued, false)) jvm.lk.lkMonitorNotifyAll(ee, references.lock);
}

void putStaticRef(ExecEnv* ee, ClassBlock* clazz, Object** address, Object* value) {
    *address = value;
    if (!clazz->isShared() || contextStateOf(ee, clazz) != kStaticsWatched) return;
    const uint32_t bit = clazz->sharedIndex - 1;
    atomicOr(&ee->barrier.sharedClassCards[bit / 32], 1u << bit % 32);
}

void* getStaticField(ExecEnv* ee, ClassBlock* clazz, const char* name, char signature) {
    const FieldBlock* field = jvm.cl.clFindStaticFieldByName(ee, clazz, name);
    if (!field || field->signature[0] != signature) {
        jvm.xm.xmPanic(ee, kPanicFatal, "GC: getStaticField failed: %s %s", clazz->name, name);
    }
    return staticAddress(ee, field);
}

}  // namespace st
