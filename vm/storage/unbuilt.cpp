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
void stCompactTransientPlan(ExecEnv*) { noReusableMode(); }
bool stCompactTransientMove(ExecEnv*, uint32_t) { noReusableMode(); }
int stResetTransientHeap(ExecEnv*) { noReusableMode(); }
void visitTransientSlot(ExecEnv*, Object**) { noReusableMode(); }
void checkTransientRefsOfThread(ExecEnv*, ExecEnv*) { noReusableMode(); }

}  // namespace st

int32_t stCountTransientEntries(ExecEnv*) {
    if (st::hasTransientHeap()) st::noReusableMode();
    return 0;
}

