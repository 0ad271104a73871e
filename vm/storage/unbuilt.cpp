// What storage calls or offers but does not have yet.
#include "core/print.h"

#include "reusable.h"
#include "shared_memory.h"

namespace st {
namespace {

constexpr char kReusableMode[] = "the reusable mode";

[[noreturn]] void noReusableMode() { notBuilt(kReusableMode); }

}  // namespace

// ---- The reusable mode ----

int openSharedMemory(uint32_t) { noReusableMode(); }
int stResetTransientHeap(ExecEnv*) { noReusableMode(); }
void visitTransientSlot(ExecEnv*, Object**) { noReusableMode(); }
void checkTransientRefsOfThread(ExecEnv*, ExecEnv*) { noReusableMode(); }

}  // namespace st

int32_t stCountTransientEntries(ExecEnv*) {
    if (st::hasTransientHeap()) st::noReusableMode();
    return 0;
}

