// The debug preset's check of the order in which the machine takes its own host monitors (`LockRank`). A thread may
// enter a ranked monitor that it holds already, or one whose rank is after the highest that it holds, or any while
// it has stopped every other thread, as a dump does, since then no other can hold what it waits for. The optimised
// build keeps no record, and costs one test of a constant.
#include <algorithm>
#include <iterator>

#include "instance.h"
#include "lock_order.h"
#include "locks/locks.h"
#include "threads/exec_env.h"

namespace {

constexpr auto kRankCount = static_cast<size_t>(LockRank::None);

sys_mon_t* rankedMonitors[kRankCount];
// How often the thread has entered each ranked monitor and not yet left it, and which it has lent out.
constinit thread_local uint16_t heldEntries[kRankCount] = {};
constinit thread_local bool lentOut[kRankCount] = {};

LockRank rankOf(const sys_mon_t* monitor) {
    const auto found = std::find(std::begin(rankedMonitors), std::end(rankedMonitors), monitor);
    return monitor && found != std::end(rankedMonitors) ? static_cast<LockRank>(found - std::begin(rankedMonitors))
                                                        : LockRank::None;
}

bool holdsLaterThan(size_t rank) {
    return std::any_of(std::begin(heldEntries) + rank + 1, std::end(heldEntries), [](uint16_t n) { return n > 0; });
}

// Asked only of a thread that is about to break the order, since the question is traced. Code that runs without a
// machine has no world to stop.
bool hasStoppedTheWorld() {
    return jvm.xm.xmAllThreadsSuspended && jvm.xm.xmAllThreadsSuspended(eeGetCurrentExecEnv()) != 0;
}

}  // namespace

void lkRankLock(sys_mon_t* monitor, LockRank rank) {
    if (rank != LockRank::None) rankedMonitors[static_cast<size_t>(rank)] = monitor;
}

void lkNoteLockEntry(sys_mon_t* monitor, LockEntry entry) {
    if constexpr (!kCheckedBuild) return;
    const LockRank rank = rankOf(monitor);
    if (rank == LockRank::None) return;
    uint16_t& entries = heldEntries[static_cast<size_t>(rank)];
    VM_ASSERT(entries > 0 || entry == LockEntry::Tried || lentOut[static_cast<size_t>(rank)]
              || !holdsLaterThan(static_cast<size_t>(rank)) || hasStoppedTheWorld());
    entries++;
}

void noteLockLent(sys_mon_t* monitor, bool lent) {
    if constexpr (!kCheckedBuild) return;
    if (const LockRank rank = rankOf(monitor); rank != LockRank::None) lentOut[static_cast<size_t>(rank)] = lent;
}

void lkNoteLockExit(sys_mon_t* monitor) {
    if constexpr (!kCheckedBuild) return;
    const LockRank rank = rankOf(monitor);
    if (rank == LockRank::None) return;
    // A few paths enter and leave the thread queue's monitor round the host's back, through its debugging entry or
    // its own thread operations; they are not counted, and leave nothing to count down.
    uint16_t& entries = heldEntries[static_cast<size_t>(rank)];
    if (entries > 0) entries--;
}
