// The collector's answers through the KyxJVM_Gc_ exports, before and after collections. The options are the
// arguments; with "large" the heap may grow beyond 2 GB, and its sizes must still read as positive.
#include <cstring>
#include <string>
#include <vector>

#include "host_checks.h"
#include "jvm.h"

namespace {

// The constant answers come first: 4080 for the mark stack, nothing generational, zero nursery
// sizes and -1 for nursery free space. Even a null object counts as mature, so no live object is
// needed.
void askAboutTheHeap() {
    CHECK(KyxJVM_Gc_getMarkStackSize(env, nullptr) == 4080);
    CHECK(!KyxJVM_Gc_isGenerationalGC(env, nullptr) && !KyxJVM_Gc_doNurseryGc(env, nullptr, 0));
    CHECK(KyxJVM_Gc_isMatureAreaObject(env, nullptr, nullptr) && !KyxJVM_Gc_isNurseryObject(env, nullptr, nullptr));
    CHECK(KyxJVM_Gc_getMaxNurseryObjectSize(env, nullptr) == 0 && KyxJVM_Gc_getNurseryMaxSize(env, nullptr) == 0);
    CHECK(KyxJVM_Gc_getNurseryFreeSpace(env, nullptr) == -1);

    const jlong current = KyxJVM_Gc_getHeapCurrentSize(env, nullptr);
    const jlong maximum = KyxJVM_Gc_getHeapMaxSize(env, nullptr);
    CHECK(current > 0 && current <= maximum);
    // The cast undoes a sign: 3 GB kept in 32 signed bits reads as -1073741824 and comes back as
    // 3221225472, which then widens to jlong. Without it the comparison would fail for any size
    // from 2 GB up.
    CHECK(static_cast<uint32_t>(KyxJVM_Gc_getMatureAreaCurSize(env, nullptr)) == current);
    CHECK(static_cast<uint32_t>(KyxJVM_Gc_getMatureAreaMaxSize(env, nullptr)) == maximum);
    const jlong free = KyxJVM_Gc_getHeapFreeSpace(env, nullptr);
    CHECK(free > 0 && free < current && static_cast<uint32_t>(KyxJVM_Gc_getMatureAreaFreeSpace(env, nullptr)) == free);
    CHECK(KyxJVM_Gc_getGcHelpers(env, nullptr) <= KyxJVM_Gc_getGcHelpersCeiling(env, nullptr));
}

// Under -Xcompactgc every collection compacts: the first asker hears of it once.
void watchCompactions() {
    // The answer is thrown away because a collection during startup may have left one waiting.
    // Reading uses it up, so the next call must give 0.
    KyxJVM_Gc_getLastCompactionState(env, nullptr);
    CHECK(KyxJVM_Gc_getLastCompactionState(env, nullptr) == 0);
    // Each array loses its reference at once, so the collection below finds garbage.
    for (int i = 0; i < 1000; i++) env->DeleteLocalRef(env->NewObjectArray(100, env->FindClass("java/lang/Object"), nullptr));
    JVM_GC();
    CHECK(KyxJVM_Gc_getLastCompactionState(env, nullptr) == 2);
    CHECK(KyxJVM_Gc_getLastCompactionState(env, nullptr) == 0);
    CHECK(KyxJVM_Gc_getCompactionTrigger(env, nullptr) != 0 && KyxJVM_Gc_getNumMovedObjects(env, nullptr) >= 0);
}

}  // namespace

int main(int count, char** arguments) {
    const bool large = count > 1 && std::strcmp(arguments[1], "large") == 0;
    std::vector<JavaVMOption> options;
    // The options start at index 2 after "large", otherwise at 1. They point into the argument
    // strings, which last as long as main.
    for (int index = large ? 2 : 1; index < count; index++) options.push_back({arguments[index], nullptr});
    JavaVMInitArgs args = {JNI_VERSION_1_4, static_cast<jint>(options.size()), options.data(), JNI_FALSE};
    if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args) != JNI_OK) return 1;
    askAboutTheHeap();
    if (large) {
        // The jlong operand matters, since 1 << 31 does not fit a positive int. The limit is
        // 2147483648.
        CHECK(KyxJVM_Gc_getHeapMaxSize(env, nullptr) > (jlong{1} << 31));
    } else {
        watchCompactions();
    }
    return failedChecks;
}
