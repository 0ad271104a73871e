// The collector's side of taking over from the concurrent marker: stopping its tracers and finishing their work.
#include "collector.h"
#include "concurrent.h"
#include "mark.h"
#include "verbose.h"

namespace st {
namespace {

// Stops the concurrent tracers and finishes the marking they left. stopConcurrentTracers adds
// kStopRequested to both tracer counts, waits until no tracer is counted, and returns the packets
// of two shared work stacks to the pool. releaseConcurrentTracers takes the same amount off again,
// so the two calls must be paired. stFinalCardClean transfers packets to the root mark stack in
// portions and marks in between to make room.
constexpr int kTracerPollMillis = 10;
constexpr uint32_t kTransferLimit = 1360;  // entries; a third of a mark stack

void setBackgroundPriority(int priority) {
    for (int32_t index = 0; index < concurrent.bkRegistered; index++)
        sysThreadSetPriority(concurrent.bk_threads[index], priority);
}

void awaitTracers(ExecEnv* ee, const uint32_t& count) {
    SystemLock lock(ee, concurrent.tracerMonitor);
    // Tracers still at work count on top of the kStopRequested that was added, so the wait ends
    // when nothing but that amount is left.
    while (loadAcquire(count) > ConcurrentMarker::kStopRequested)
        waitOn(ee, concurrent.tracerMonitor, kTracerPollMillis);
}

void reclaimPackets(ExecEnv* ee, WorkPacketStack*& owner) {
    // The exchange takes the stack and clears the owner in one step, so its packets are returned
    // only once.
    if (WorkPacketStack* stack = __atomic_exchange_n(&owner, nullptr, __ATOMIC_SEQ_CST)) wpReleaseWorkStack(ee, stack);
}

}  // namespace

void stopConcurrentTracers(ExecEnv* ee) {
    const uint32_t start = clockMillis();
    __atomic_fetch_add(&concurrent.foregroundTracers, ConcurrentMarker::kStopRequested, __ATOMIC_SEQ_CST);
    __atomic_fetch_add(&concurrent.backgroundTracers, ConcurrentMarker::kStopRequested, __ATOMIC_SEQ_CST);
    setBackgroundPriority(kNormalThreadPriority);
    awaitTracers(ee, concurrent.foregroundTracers);
    awaitTracers(ee, concurrent.backgroundTracers);
    concurrent.tracerWaitMillis = clockMillis() - start;
    reclaimPackets(ee, concurrent.stackScanOwner);
    reclaimPackets(ee, concurrent.cardPrepOwner);
}

void releaseConcurrentTracers() {
    __atomic_fetch_sub(&concurrent.foregroundTracers, ConcurrentMarker::kStopRequested, __ATOMIC_SEQ_CST);
    __atomic_fetch_sub(&concurrent.backgroundTracers, ConcurrentMarker::kStopRequested, __ATOMIC_SEQ_CST);
    setBackgroundPriority(kMinimumThreadPriority);
}

void stCleanCardRange(ExecEnv* ee, MarkStack& stack, CardRange& range) {
    TRACE_CALL(stCleanCardRange);
    if (!range.current) stClaimCardRange(ee, range);
    if (!range.current) {
        range.last = nullptr;
        return;
    }
    const uint32_t start = clockMillis();
    stScanDirtyCards(ee, stack, range);
    __atomic_fetch_add(&concurrent.cardScanMillis, clockMillis() - start, __ATOMIC_RELAXED);
}

void stFinalCardClean(ExecEnv* ee, bool afterRoots) {
    TRACE_CALL(stFinalCardClean, afterRoots);
    auto makeRoom = [&] { afterRoots ? markToCompletion(ee, Discovery::On) : drainRootMarkStack(ee); };
    makeRoom();
    // Puts deferred packets back on the ordinary lists before the first transfer; the call after
    // the roots does not repeat this.
    if (!afterRoots) wpReleaseDeferred(ee);
    while (!conTransferPackets(ee, rootStack(), kTransferLimit)) {
        makeRoom();
        if (rootStack().depth() >= kTransferLimit) break;  // the rest waits until the roots are done
    }
    makeRoom();
}

}  // namespace st
