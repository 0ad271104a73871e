// The lists of loaded classes, one for each heap that holds class blocks, and the unloading of classes that have died.
// The "Binclass lock" guards the lists.
#include <initializer_list>

#include "diagnostics/tool_events.h"

#include "allocation/allocation.h"
#include "collection/collector.h"
#include "collection/verbose.h"
#include "mark/mark.h"
#include "tables.h"

namespace st {
namespace {

// All four lists run through the one link in a class's context, so a class can be on just one of
// them at a time.
ClassBlock* systemClasses;
ClassBlock* acsClasses;
ClassBlock* heapClasses;
ClassBlock* dyingClasses;  // empty outside a collection

// Returns the head itself by reference, so that callers can change it. Class blocks in the main
// heap and in the transient heap share the default list.
ClassBlock*& listFor(const ClassBlock* clazz) {
    switch (regionOf(clazz)) {
        case Slice::System: return systemClasses;
        case Slice::Acs: return acsClasses;
        default: return heapClasses;
    }
}

// The link is set before the head is published, so a reader that picks up the new head can already
// follow it to the rest of the list.
void push(ExecEnv* ee, ClassBlock*& list, ClassBlock* clazz) {
    classLinkOf(ee, clazz) = list;
    storeRelease(list, clazz);
}

void stUnlinkLoadedClass(ExecEnv* ee, ClassBlock* clazz) {
    SystemLock lock(ee, systemMonitors.binclass);
    // Walking by the address of the link makes the head no special case. To remove B from A, B, C,
    // `link` stops at A's link, which then receives C. A class that is not on the list leaves it
    // unchanged.
    ClassBlock** link = &listFor(clazz);
    while (*link && *link != clazz) link = &classLinkOf(ee, *link);
    if (*link) *link = classLinkOf(ee, clazz);
}

// The heads are copied when the call is made, so a class pushed during the walk is not visited.
// The link is read after `visit` returns, so the visitor must not free or relink the class it is
// given.
bool visitLists(ExecEnv* ee, std::initializer_list<ClassBlock*> lists, ClassVisitor visit, void* argument) {
    for (ClassBlock* first : lists) {
        for (ClassBlock* clazz = first; clazz; clazz = classLinkOf(ee, clazz)) {
            if (!visit(ee, clazz, argument)) return false;
        }
    }
    return true;
}

// A reset that has not marked the main heap cannot tell which of its classes are in use. The classes whose blocks lie
// in the transient heap go with it.
bool staysLoaded(ClassBlock* clazz) {
    const bool atReset = reset.unloadingClasses;
    if (atReset && sliceOf(clazz) == Slice::Transient) return false;
    const bool marksAreStale = atReset && !reset.mainHeapSwept;
    // With stale marks, an unmarked middleware class stays, while an unmarked class of another
    // kind goes. Outside a reset the mark alone decides.
    return !isDead(clazz) || (marksAreStale && clazz->heapKind == LoaderShadowKind::Middleware);
}

// Every event is posted before the first class is freed, because the handlers receive the class
// blocks and each pass follows their links.
void postUnloadEvents(ExecEnv* ee) {
    if (jvmpiWants(JvmpiEvent::ClassUnload)) forEachClass(ee, dyingClasses, jvmpiPostClassUnload);
    if (jvmmiWants(JvmmiEventKind::ClassUnload)) {
        forEachClass(ee, dyingClasses, [&](ClassBlock* clazz) { jvmmiPostClassUnload(ee, clazz); });
    }
    if (vmOptions.debugMode)
        forEachClass(ee, dyingClasses, [&](ClassBlock* clazz) { jvmdiPostClassUnload(ee, clazz); });
}

void stClearDeadLoaderCacheEntry(ExecEnv*, Object** slot, void*) { clearIfDead(slot); }

}  // namespace

// Moves classes from the heap list to the dying list; the system and ACS lists are not examined.
// When a class is taken out, `link` stays where it is, since it now leads to the next candidate.
void stMarkUnloadableClasses(ExecEnv* ee) {
    TRACE_CALL(stMarkUnloadableClasses);
    for (ClassBlock** link = &heapClasses; *link;) {
        ClassBlock* clazz = *link;
        if (staysLoaded(clazz)) {
            link = &classLinkOf(ee, clazz);
            continue;
        }
        // The mark keeps the block itself through the sweep, and leaving out the scan avoids
        // keeping what it refers to. It must follow `staysLoaded`, which reads the same mark.
        markWithoutScan(clazz->asObject());
        clazz->addFlags(ClassBlock::kBeingUnloaded);
        *link = classLinkOf(ee, clazz);
        // `push` overwrites the class's link, so the successor has to be stored in the old list
        // first.
        push(ee, dyingClasses, clazz);
    }
}

void stClearDeadLoaderCacheEntries(ExecEnv* ee) {
    jvm.cl.clEnumerateLoaderCache(ee, stClearDeadLoaderCacheEntry, nullptr);
}

// Second half of the work begun by `stMarkUnloadableClasses`. The time it adds to the total
// includes the handlers of the unload events.
void stUnloadClasses(ExecEnv* ee) {
    TRACE_CALL(stUnloadClasses);
    if (!dyingClasses) return;
    const uint32_t start = clockMillis();
    postUnloadEvents(ee);
    uint32_t count = 0;
    for (; dyingClasses; count++) {
        ClassBlock* clazz = dyingClasses;
        // The head moves on before the class is freed, as its link cannot be read afterwards.
        dyingClasses = classLinkOf(ee, clazz);
        if (verboseGC.on) {
            char name[256];
            stVerboseGCPrintf("  <GC(%u): freeing class %s(%p)>\n", collection.count,
                              jvm.cl.clClassName2String(ee, clazz->name, name, sizeof(name)), clazz);
        }
        jvm.cl.clFreeClass(ee, clazz);
        // The block is given back last, since `clFreeClass` still works on it.
        recycleClassObject(clazz);
    }
    gcTime.unloadingMillis += clockMillis() - start;
    stVerboseGCPrintf("  <GC(%u): unloaded and freed %u class%s>\n", collection.count, count, count == 1 ? "" : "es");
}

}  // namespace st

using namespace st;

bool stAddToLoadedClasses(ExecEnv* ee, ClassBlock* clazz) {
    TRACE_CALL(stAddToLoadedClasses, clazz);
    push(ee, listFor(clazz), clazz);
    return true;
}

// The class leaves its list first, so that no later walk reaches a freed one. The list lock is
// released before the Heap lock is taken.
void stRemoveLoadedClass(ExecEnv* ee, ClassBlock* clazz) {
    TRACE_CALL(stRemoveLoadedClass, clazz);
    stUnlinkLoadedClass(ee, clazz);
    HeapLock lock(ee);
    jvm.cl.clFreeClass(ee, clazz);
}

ClassBlock* stGetSystemClassList() { return systemClasses; }
ClassBlock* stGetACSClassList() { return acsClasses; }
ClassBlock* stGetHeapClassList() { return heapClasses; }

// Visits system, ACS and heap classes in that order, and returns false as soon as a visitor does.
// Dying classes are on none of these lists.
bool stForAllLoadedClasses(ExecEnv* ee, ClassVisitor visit, void* argument) {
    return visitLists(ee, {systemClasses, acsClasses, heapClasses}, visit, argument);
}

bool stForAllSystemClasses(ExecEnv* ee, ClassVisitor visit, void* argument) {
    return visitLists(ee, {systemClasses, acsClasses}, visit, argument);
}

bool stForAllHeapClasses(ExecEnv* ee, ClassVisitor visit, void* argument) {
    return visitLists(ee, {heapClasses}, visit, argument);
}
