// The collector's answers to programs that embed the machine. They read single words without a lock.
#include "jvm.h"

#include "collection/collector.h"
#include "collection/helpers.h"
#include "collection/verbose.h"
#include "compaction/compaction.h"
#include "mark/mark.h"

namespace st {
namespace {

uint32_t lastCollectionSeen;  // by getLastCompactionState, for all its callers at once

uint32_t reservedRoom() { return space.reservedLimit - mainHeap.base; }
uint32_t currentSize() { return mainHeap.limit - mainHeap.base; }

}  // namespace

// The GC query table's collection request. A non-zero flag asks for something that this collector does not do.
int stGcInterfaceCollect(ExecEnv* ee, void*, int flag) {
    if (flag != 0) return 0;
    HeapLock lock(ee);
    gc0(ee, 1, false, HeapKind::Main);
    rotateVerboseLogIfDue();
    return 1;
}

}  // namespace st

using namespace st;

jboolean KyxJVM_Gc_doNurseryGc(JNIEnv*, jclass, jint) { return JNI_FALSE; }
jint KyxJVM_Gc_getMarkStackSize(JNIEnv*, jclass) { return MarkStack::kCapacity; }
jint KyxJVM_Gc_getMatureAreaCurSize(JNIEnv*, jclass) { return currentSize(); }
jint KyxJVM_Gc_getMatureAreaFreeSpace(JNIEnv*, jclass) { return loadRelaxed(mainHeap.freeBytes); }
jint KyxJVM_Gc_getMatureAreaMaxSize(JNIEnv*, jclass) { return reservedRoom(); }
jint KyxJVM_Gc_getMaxNurseryObjectSize(JNIEnv*, jclass) { return 0; }
jint KyxJVM_Gc_getNurseryFreeSpace(JNIEnv*, jclass) { return -1; }
jint KyxJVM_Gc_getNurseryMaxSize(JNIEnv*, jclass) { return 0; }
jboolean KyxJVM_Gc_isMatureAreaObject(JNIEnv*, jclass, jobject) { return JNI_TRUE; }
jboolean KyxJVM_Gc_isNurseryObject(JNIEnv*, jclass, jobject) { return JNI_FALSE; }
jboolean KyxJVM_Gc_isGenerationalGC(JNIEnv*, jclass) { return JNI_FALSE; }

// Sizes are unsigned: a heap of 2 GB or more must not read as negative.
jlong KyxJVM_Gc_getHeapMaxSize(JNIEnv*, jclass) { return reservedRoom(); }
jlong KyxJVM_Gc_getHeapFreeSpace(JNIEnv*, jclass) { return loadRelaxed(mainHeap.freeBytes); }
jlong KyxJVM_Gc_getHeapCurrentSize(JNIEnv*, jclass) { return currentSize(); }

jint KyxJVM_Gc_getLastCompactionState(JNIEnv*, jclass) {
    const uint32_t count = loadRelaxed(collection.count);
    if (count == lastCollectionSeen) return 0;
    lastCollectionSeen = count;
    if (history.lastCompaction == 0 && history.lastIncrementalCompaction == 0) return 0;
    return count - history.lastCompaction <= count - history.lastIncrementalCompaction ? 2 : 1;
}

jlong KyxJVM_Gc_getNumMovedObjects(JNIEnv*, jclass) { return static_cast<int32_t>(collection.moved.objects); }

jint KyxJVM_Gc_getCompactionTrigger(JNIEnv*, jclass) {
    const CompactionReason reason = collection.compactionReason;
    return static_cast<jint>(reason == CompactionReason::IncrementalStep ? incremental.icReason : reason);
}

jint KyxJVM_Gc_getGcHelpers(JNIEnv*, jclass) { return loadRelaxed(gcHelperCount); }
jint KyxJVM_Gc_getGcHelpersCeiling(JNIEnv*, jclass) { return loadRelaxed(gcHelperCeiling); }
