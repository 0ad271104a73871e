// The references from outside the heaps, as the compactors need them: the exact ones to update, and the conservative
// ones, whose targets must stay where they are ("dosed").
#include <initializer_list>

#include "compaction.h"
#include "concurrent/concurrent.h"
#include "mark/mark.h"

namespace st {
namespace {

// The callbacks of the frame scanners have no argument of their own.
SlotVisitor exactRangeVisitor;

// The mark makes `isMovable` refuse the object, so its displacement is 0, and `icMoveTask` takes
// the mark off again when it passes the object.
void dose(Object* object) {
    if (object) object->header()->olink |= ObjectHeader::kUnmovable;
}

// For class slots that may hold something other than a reference, hence the validation before the
// header is touched.
void icDoseSlotCallback(ExecEnv*, Object** slot, void*) { dose(validatedReference(addressOf(*slot))); }

void doseStackRoot(Object* object) {
    dose(object);
    // A class that is on no list is not reached by the class walks that update slots, so whatever
    // its slots refer to has to stay put as well.
    if (object) forUnlistedClass(object, icDoseSlotCallback);
}

void icDoseObject(const void* word) { doseStackRoot(validatedReference(addressOf(word))); }

void icDoseFrameRange(ExecEnv*, Object** first, Object** end, int32_t, int32_t, int32_t, int32_t exact) {
    // `exact` holds for the whole range, so an exact range ends the loop at once.
    // `visitExactRange` tests the opposite, and each range is thus either dosed or updated, not
    // both.
    for (Object** slot = first; slot < end && !exact; slot++) icDoseObject(*slot);
}

void visitExactRange(ExecEnv*, Object** first, Object** end, int32_t, int32_t, int32_t, int32_t exact) {
    for (Object** slot = first; slot < end && exact; slot++) exactRangeVisitor(slot);
}

// Classes never move, so only the slots matter here.
void scanFrames(ExecEnv* ee, ExecEnv* thread, SlotRangeCallback onRange) {
    jvm.xe.xeScanThreadFrames(
        ee, thread, [](ExecEnv*, JavaFrame*) {}, [](ExecEnv*, Object**, int32_t, int32_t, int32_t) {}, onRange, 0,
        false);
}

void icDOseThread(ExecEnv* ee, ExecEnv* thread) {
    // `forEachThreadRoot` updates neither this field nor `pendingException`, so their objects must
    // not move. This one comes before the test because it counts even for a thread without roots.
    icDoseObject(thread->threadObject);
    if (!hasRoots(thread)) return;
    scanRegistersAndStack(thread, doseStackRoot, "JVMST025: Cannot allocate memory in icDOseThread");
    icDoseObject(thread->pendingException);
    scanFrames(ee, thread, icDoseFrameRange);
}

bool icDoseClass(ExecEnv* ee, ClassBlock* clazz, void*) {
    // Exact slots are ignored here, and doubtful ones are dosed; `forEachExactClassSlot` passes
    // its callbacks the other way round.
    jvm.cl.clScanClassForGC(ee, clazz, ignoreSlot, icDoseSlotCallback, nullptr, restoresStatics(clazz));
    return true;
}

void icDoseThreads(ExecEnv* ee) {
    forEachThread([&](ExecEnv* thread) { icDOseThread(ee, thread); });
}

void icDoseJniGlobalRefs(ExecEnv* ee) { jvm.xe.xeScanJniRefs(ee, ee, JniRefKind::Global, icDoseFrameRange, false); }

void icDoseClassRoots(ExecEnv* ee) {
    stForAllLoadedClasses(ee, icDoseClass, nullptr);
    forEachPrimitiveClass([&](ClassBlock* clazz) { icDoseClass(ee, clazz, nullptr); });
}

// Carries a plain visitor through the `void*` argument of the scanners that have one.
void callVisitor(ExecEnv*, Object** slot, void* visitor) { reinterpret_cast<SlotVisitor>(visitor)(slot); }

void forEachThreadRoot(ExecEnv* ee, SlotVisitor visit) {
    // Must be set before the frame and JNI scans below, which reach the visitor only through this
    // variable. As it is shared, two walks with different visitors must not overlap.
    exactRangeVisitor = visit;
    forEachThread([&](ExecEnv* thread) {
        if (!hasRoots(thread)) return;
        visit(&thread->deferredStop);
        visit(&thread->undeliveredStop);
        scanFrames(ee, thread, visitExactRange);
    });
    jvm.xe.xeScanJniRefs(ee, ee, JniRefKind::Global, visitExactRange, false);
}

}  // namespace

void icDoseRoots(ExecEnv* ee) {
    TRACE_CALL(icDoseRoots);
    icDoseThreads(ee);
    icDoseJniGlobalRefs(ee);
    icDoseClassRoots(ee);
    // `forEachExactRoot` still visits `refEnd`, but then finds a displacement of 0 and leaves it
    // as it is.
    if (isConcurrentMarkingOn()) dose(references.refEnd);
}

void forEachExactRoot(ExecEnv* ee, SlotVisitor visit) {
    void* const visitor = reinterpret_cast<void*>(visit);
    if (!isSharedMode()) forEachInternedString(visit);
    forEachWeakGlobalRef(visit);
    forEachThreadRoot(ee, visit);
    jvm.cl.clEnumerateLoaderCache(ee, callVisitor, visitor);
    jvm.lk.lkForEachMonitor(
        ee, [](sys_mon_t*, Object** object, int32_t, void* argument) { callVisitor(nullptr, object, argument); },
        visitor);

    for (MarkStack& stack : markStacks()) visit(&stack.discoveredRefs);
    for (Object** slot : {&references.lock, &references.refEnd, &marker.stackEnd, &marker.pseudoClass,
                          jvm.xm.xmGetMainThreadGroupAddr(ee), jvm.xm.xmGetSystemThreadGroupAddr(ee)}) {
        // Tests the address of the slot, not its content: a slot that holds null is still visited.
        if (slot) visit(slot);
    }
}

void forEachExactClassSlot(ExecEnv* ee, ClassBlock* clazz, SlotVisitor visit) {
    jvm.cl.clScanClassForGC(ee, clazz, callVisitor, ignoreSlot, reinterpret_cast<void*>(visit), restoresStatics(clazz));
}

void forEachPermanentClassSlot(ExecEnv* ee, SlotVisitor visit) {
    auto scan = [&](ClassBlock* clazz) {
        // `icFixClassRoots` visits the collected classes itself, with the opposite test, so a
        // primitive class, which both walks meet, has its slots fixed once.
        if (!isCollected(clazz)) forEachExactClassSlot(ee, clazz, visit);
    };
    forEachClass(ee, stGetSystemClassList(), scan);
    forEachClass(ee, stGetACSClassList(), scan);
    forEachPrimitiveClass(scan);
}

// The last class of a list has no successor either; keeping its objects in place too does no harm.
void forUnlistedClass(Object* object, ReferenceVisitor visit) {
    if (!isClassObject(object) || ClassBlock::from(object)->context.heapClassLink) return;
    // Both kinds of slot go to the same visitor, since even an exact slot would not be updated
    // here.
    jvm.cl.clScanClassForGC(eeGetCurrentExecEnv(), ClassBlock::from(object), visit, visit, nullptr, false);
}

}  // namespace st
