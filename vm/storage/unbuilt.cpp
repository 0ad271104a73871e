// What storage calls or offers but does not have yet. Start-up refuses the options that would lead to the reusable
// mode.
#include "core/print.h"

#include "reusable.h"
#include "shared_memory.h"

namespace st {
namespace {

constexpr char kReusableMode[] = "the reusable mode";

[[noreturn]] void noReusableMode() { notBuilt(kReusableMode); }

}  // namespace

// A value that only switches the feature off is no request for it.
int refuseUnbuiltOptions() {
    const struct {
        bool given;
        const char* option;
        const char* feature;
    } requests[] = {
        {vmOptions.resettable, "-Xresettable", kReusableMode},
        {vmOptions.initialTransientHeapSize != 0, "-Xinitth", kReusableMode},
        {vmOptions.initialAcsHeapSize != 0, "-Xinitacsh", kReusableMode},
    };
    for (auto [given, option, feature] : requests) {
        if (!given) continue;
        jio_fprintf(stderr, "%s is not supported: it needs %s\n", option, feature);
        return JNI_ERR;
    }
    return JNI_OK;
}

// ---- The reusable mode ----

int openSharedMemory(uint32_t) { noReusableMode(); }
bool initializeTransientHeap(ExecEnv*, uint32_t) { noReusableMode(); }
int stInitACSHeap(ExecEnv*) { noReusableMode(); }
void stCreateTransientPinnedCluster(ExecEnv*) { noReusableMode(); }
Object* stTransientPinnedCluster() { return nullptr; }
Object* stAllocACSClassObject(ExecEnv*, uint32_t, MethodTable*) { noReusableMode(); }
Object* stAllocTransientClassObject(ExecEnv*, uint32_t, MethodTable*) { noReusableMode(); }
void prepareThreadTransientCache(ExecEnv*) { noReusableMode(); }
bool stShrinkTransientHeap(ExecEnv*, uint32_t, bool) { noReusableMode(); }
void stCompactTransientPlan(ExecEnv*) { noReusableMode(); }
bool stCompactTransientMove(ExecEnv*, uint32_t) { noReusableMode(); }
int stResetTransientHeap(ExecEnv*) { noReusableMode(); }
void visitTransientSlot(ExecEnv*, Object**) { noReusableMode(); }
void checkTransientRefsOfThread(ExecEnv*, ExecEnv*) { noReusableMode(); }

template <bool Traced>
Object* stAllocTransientObject(ExecEnv*, ClassBlock*) {
    noReusableMode();
}
template ObjectAllocator stAllocTransientObject<false>;
template ObjectAllocator stAllocTransientObject<true>;

template <bool Traced>
Object* stAllocTransientArray(ExecEnv*, ArrayType, int32_t) {
    noReusableMode();
}
template ArrayAllocator stAllocTransientArray<false>;
template ArrayAllocator stAllocTransientArray<true>;

}  // namespace st

int32_t stCountTransientEntries(ExecEnv*) {
    if (st::hasTransientHeap()) st::noReusableMode();
    return 0;
}

