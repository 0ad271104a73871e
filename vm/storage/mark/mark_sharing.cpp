// How marking work moves between threads, and how they agree that none is left.
//
// Work moves only through the queues, each guarded by its own monitor; no thread holds two. A thread goes idle only
// when its stack and its queue are empty, and a thief leaves the idle count before it takes anything. So once the count
// includes every thread, no work is left anywhere and the count can no longer change.
#include "core/print.h"

#include "collection/collector.h"
#include "concurrent/concurrent.h"
#include "mark.h"

namespace st {
namespace {

using State = PublishQueue::State;

constexpr uint32_t kUsualShare = 100;
constexpr uint32_t kLowQueue = 32;

uint32_t ringIndex(uint32_t position) { return position % PublishQueue::kCapacity; }

uint32_t copyToPublishQueue(PublishQueue& queue, MarkStack& stack, uint32_t count) {
    count = smallerOf(count, PublishQueue::kCapacity - queue.count);
    if (count > 0 && isIndexEntry(stack.top[-1 - static_cast<int32_t>(count)])) count--;
    stack.top -= count;
    for (uint32_t index = 0; index < count; index++) queue.ring[ringIndex(queue.tail + index)] = stack.top[index];
    queue.tail = ringIndex(queue.tail + count);
    storeRelaxed(queue.count, queue.count + count);
    return count;
}

// Takes a share onto an empty stack.
uint32_t takeFromPublishQueue(MarkStack& stack, PublishQueue& queue) {
    uint32_t count = largerOf(smallerOf(queue.count, kUsualShare), queue.count / 2);
    if (isIndexEntry(queue.ring[ringIndex(queue.head + count - 1)])) count++;
    for (uint32_t index = 0; index < count; index++) *stack.top++ = queue.ring[ringIndex(queue.head + index)];
    queue.head = ringIndex(queue.head + count);
    storeRelaxed(queue.count, queue.count - count);
    return count;
}

PublishQueue& queueAfter(const MarkStack& stack, uint32_t distance) {
    return marker.queues[(stack.queue - marker.queues + distance) % (gcHelperCount + 1)];
}

// Finding a queue empty is what asks its owner for work.
bool stealMarkWork(ExecEnv* ee, MarkStack& stack, bool isIdle) {
    for (uint32_t distance = 1; distance <= gcHelperCount; distance++) {
        PublishQueue& queue = queueAfter(stack, distance);
        if (loadRelaxed(queue.state) == State::Empty) continue;
        SystemLock lock(ee, queue.monitor);
        const bool hasWork = queue.count != 0;
        if (hasWork) {
            if (isIdle) __atomic_fetch_sub(&marker.markIdleCount, 1, __ATOMIC_SEQ_CST);
            stack.stolen.add(takeFromPublishQueue(stack, queue));
        }
        if (queue.count < kLowQueue) storeRelaxed(queue.state, queue.count == 0 ? State::Empty : State::RunningLow);
        if (hasWork) return true;
    }
    return false;
}

bool areAllIdle() { return loadAcquire(marker.markIdleCount) == gcHelperCount + 1; }

// Each idle thread waits on the next thread's queue, and looks at all of them every millisecond.
void waitForNeighbour(ExecEnv* ee, const MarkStack& stack) {
    PublishQueue& queue = queueAfter(stack, 1);
    SystemLock lock(ee, queue.monitor);
    if (queue.count != 0 || areAllIdle()) return;
    queue.hasWaiter = true;
    waitOn(ee, queue.monitor, 1);
    queue.hasWaiter = false;
}

void wakeWaiter(ExecEnv* ee, PublishQueue& queue) {
    if (queue.hasWaiter) sysMonitorNotify(ee->hostThread(), queue.monitor);
}

void wakeAllWaiters(ExecEnv* ee) {
    for (PublishQueue& queue : std::span(marker.queues, gcHelperCount + 1)) {
        SystemLock lock(ee, queue.monitor);
        wakeWaiter(ee, queue);
    }
}

// False when the phase is over.
bool idleUntilWork(ExecEnv* ee, MarkStack& stack) {
    if (isTimingOn()) stack.idleSince = clockMillis();
    if (__atomic_add_fetch(&marker.markIdleCount, 1, __ATOMIC_SEQ_CST) == gcHelperCount + 1) wakeAllWaiters(ee);
    while (!areAllIdle()) {
        waitForNeighbour(ee, stack);
        if (!stealMarkWork(ee, stack, true)) continue;
        if (isTimingOn()) stack.stallTime += clockMillis() - stack.idleSince;
        return true;
    }
    if (isTimingOn()) stack.endTime = clockMillis();
    return false;
}

}  // namespace

void publishMarkWork(ExecEnv* ee, MarkStack& stack, uint32_t count) {
    if (count == 0) return;
    PublishQueue& queue = *stack.queue;
    SystemLock lock(ee, queue.monitor);
    stack.published.add(copyToPublishQueue(queue, stack, count));
    storeRelaxed(queue.state, State::Content);
    wakeWaiter(ee, queue);
}

void publishSurplus(ExecEnv* ee, MarkStack& stack) {
    if (stack.depth() > kUsualShare && loadRelaxed(stack.queue->count) < PublishQueue::kCapacity - kUsualShare) {
        publishMarkWork(ee, stack, stack.depth());
    }
}

bool withdrawOwnWork(ExecEnv* ee, MarkStack& stack) {
    PublishQueue& queue = *stack.queue;
    if (loadRelaxed(queue.count) == 0) return false;
    SystemLock lock(ee, queue.monitor);
    if (queue.count == 0) return false;
    stack.withdrawn.add(takeFromPublishQueue(stack, queue));
    return true;
}

void markThreadLoop(ExecEnv* ee, MarkStack& stack) {
    TRACE_CALL(markThreadLoop);
    const bool cleansCards = concurrentState == CONCURRENT_FINAL;
    CardRange cards{};
    if (cleansCards) stInitCardRange(ee, cards);
    auto hasCards = [&] { return cleansCards && !stCardRangeDone(cards); };

    do {
        if (hasCards()) stCleanCardRange(ee, stack, cards);
        processMarkStack(ee, stack, Discovery::On);
    } while (markNextListedClass(ee, stack) || withdrawOwnWork(ee, stack) || stealMarkWork(ee, stack, false)
             || hasCards() || recoverOverflow(ee, stack) || idleUntilWork(ee, stack));
}

void drainRootMarkStack(ExecEnv* ee) {
    MarkStack& stack = rootStack();
    if (stack.isEmpty()) return;
    if (gcHelperCount == 0) return processMarkStack(ee, stack, Discovery::On);
    publishSurplus(ee, stack);
    if (stack.depth() >= kDrainedDepth) processUntilShared(ee, stack);
}

void printMarkStatistics() {
    jio_fprintf(stderr, "Mark:   busy  stall  tail   ---publish---    ----steal---    --withdraw--\n");
    for (const MarkStack& stack : markStacks()) {
        jio_fprintf(stderr, " %3d:%7u%7u%6u%8u/%7u%8u/%7u%8u/%7u\n", &stack - marker.stacks,
                    stack.idleSince - stack.startTime - stack.stallTime, stack.stallTime,
                    stack.endTime - stack.idleSince, stack.published.entries, stack.published.times,
                    stack.stolen.entries, stack.stolen.times, stack.withdrawn.entries, stack.withdrawn.times);
    }
}

}  // namespace st
