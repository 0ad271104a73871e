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

}  // namespace st

