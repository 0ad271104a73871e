// The idents by which flat locks name their owners. The most recently freed one is handed out first.
#include "instance.h"
#include "monitor_pool.h"
#include "trace/locks.h"

namespace {

constexpr uint16_t kNoIdent = 0;
constexpr uint16_t kEarlyIdent = 1;  // for a thread that attaches before the pool exists
constexpr uint16_t kFirstIdent = 2;
constexpr uint16_t kLastIdent = 32766;

// The free list, under the "Monitor Cache lock". Idents that were never used follow it in ascending order without
// being linked, so that start-up touches none of the table's pages.
uint16_t followers[kLastIdent + 1];
uint16_t firstFree = kNoIdent;
uint16_t firstUnused = kNoIdent;

uint16_t takeIdent(ExecEnv* ee) {
    if (firstUnused == kNoIdent) return kEarlyIdent;
    SystemLock lock(ee, systemMonitors.monitorCache);
    if (const uint16_t ident = firstFree; ident != kNoIdent) {
        firstFree = followers[ident];
        return ident;
    }
    if (firstUnused > kLastIdent) xmPanic(ee, kPanicFatal, "JVMLK011: totally out of thread id's");
    return firstUnused++;
}

}  // namespace

void lkInitThreadIdents() {
    firstFree = kNoIdent;
    firstUnused = kFirstIdent;
}

void lkAllocThreadIdent(ExecEnv* ee) {
    TRACE_ENTRY(lkAllocThreadIdent);
    ee->lockIdent = uint32_t{takeIdent(ee)} << LockWord::kIdentShift;
    TRACE_EXIT(lkAllocThreadIdent, ee->lockIdent);
}

void lkFreeThreadIdent(ExecEnv* ee) {
    TRACE_CALL(lkFreeThreadIdent, ee->lockIdent);
    const auto ident = static_cast<uint16_t>(ee->lockIdent >> LockWord::kIdentShift);
    if (ident == kNoIdent) return;
    SystemLock lock(ee, systemMonitors.monitorCache);
    followers[ident] = firstFree;
    firstFree = ident;
    ee->lockIdent = 0;
}
