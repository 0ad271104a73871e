// The pool of work packets and its lock-free lists.
#include "work_packets.h"

#include <utility>

#include "collection/collector.h"
#include "heaps/shared_memory.h"
#include "mark/mark.h"

namespace st {
namespace {

// Keeps a pool of fixed-size packets and moves them between six lists by how full they are.
// Tracers take packets through the init and refresh calls, and wpReleaseWorkStack gives them back.
// Push and pop change a list head with one compare-and-exchange, so between its pop and its push a
// packet belongs to one thread. The counts change after the heads and can lag behind them. Packets
// on the deferred lists stay out of wpGetInput's reach until wpReleaseDeferred sorts them back in.
// initWorkPackets must run first, because packetAt divides by perBlock.
constexpr uint32_t kPacketBytes = sizeof(WorkPacket);
constexpr uint32_t kBlockAlignment = 256;
constexpr int32_t kGoodFree = 252;  // half a packet
constexpr int32_t kMostCandidates = 20;
constexpr uint32_t kNumberMask = 0xFFFF;
constexpr uint32_t kTagStep = 1u << 16;

WorkPacketPool& pool = packetPool;

// The head word that puts `packet` first, with the tag moved on from `old`.
uint32_t headFor(const WorkPacket* packet, uint32_t old) {
    // Number 0 in the low half means an empty list, hence the + 1. With old = 0x00030005 and
    // packet number 7, the tag goes from 3 to 4 and the result is 0x00040008.
    return ((old & ~kNumberMask) + kTagStep) | (packet ? packet->number + 1 : 0);
}

// Takes only the number from the link, whose own tag is out of date: old 0x00040008 with link
// 0x00030005 gives 0x00050005.
uint32_t nextHead(uint32_t old, uint32_t link) { return ((old & ~kNumberMask) + kTagStep) | (link & kNumberMask); }

WorkPacket* packetOfHead(uint32_t head) {
    const uint32_t number = head & kNumberMask;
    return number == 0 ? nullptr : packetAt(number - 1);
}

void adjustCount(PacketList& list, int32_t change) { __atomic_fetch_add(&list.count, change, __ATOMIC_SEQ_CST); }

// The packet must belong to the caller and lie on no list. Owner and link are written before the
// exchange, because another thread may pop the packet as soon as the exchange succeeds.
void push(PacketList& list, WorkPacket* packet) {
    packet->owner = WorkPacket::None;
    uint32_t old = loadAcquire(list.head);
    do {
        packet->link = old;
    } while (!__atomic_compare_exchange_n(&list.head, &old, headFor(packet, old), false, __ATOMIC_SEQ_CST,
                                          __ATOMIC_ACQUIRE));
    // Another thread can pop the packet and decrement before this line runs, so a count can
    // briefly be too low, even negative.
    adjustCount(list, 1);
}

// Takes the first packet off the list for `owner`.
WorkPacket* wpPop(PacketList& list, WorkPacket::Owner owner) {
    uint32_t old = loadAcquire(list.head);
    WorkPacket* packet;
    do {
        packet = packetOfHead(old);
        if (!packet) return nullptr;
        // A stale link is harmless: the head's tag has moved on, and the exchange fails.
    } while (!__atomic_compare_exchange_n(&list.head, &old, nextHead(old, loadRelaxed(packet->link)), false,
                                          __ATOMIC_SEQ_CST, __ATOMIC_ACQUIRE));
    adjustCount(list, -1);
    packet->owner = owner;
    packet->link = 0;
    return packet;
}

// The packet after this one on its list, or null.
WorkPacket* wpNext(const WorkPacket& packet) { return packetOfHead(packet.link); }

// Leaves link and number alone, because resetList still follows the link after this call.
void initPacket(WorkPacket& packet) {
    packet.owner = WorkPacket::None;
    packet.top = packet.slots;
    packet.discovered = references.refEnd;
    packet.resume = nullptr;
}

// Answers the packets added, 0 at the pool's bound, -1 without memory.
int32_t wpAllocBlock() {
    // max is a multiple of perBlock, so a whole block still fits whenever total is below it. After
    // startup the caller holds workPacketMonitor, which keeps two threads from filling the same
    // entry of the block table.
    if (pool.blockCount == WorkPacketPool::kMostBlocks || pool.total >= pool.max) return 0;
    void* memory = sysMalloc(pool.perBlock * kPacketBytes + kBlockAlignment);
    if (!memory) return -1;
    const uintptr_t start = alignUp(addressOf(memory), kBlockAlignment);
    const uint32_t first = pool.total;
    pool.blockStart[pool.blockCount] = start;
    pool.blockEnd[pool.blockCount] = start + pool.perBlock * kPacketBytes;
    for (int32_t index = 0; index < pool.perBlock; index++) {
        auto& packet = *pointerTo<WorkPacket>(start + index * kPacketBytes);
        initPacket(packet);
        packet.number = first + index;
        packet.link = first + index + 2;  // the next one; the last is linked below
    }
    // The block table must be complete before the exchange below publishes the packets, since a
    // thread that pops one finds its address through packetAt.
    storeRelease(pool.blockCount, pool.blockCount + 1);
    WorkPacket* last = pointerTo<WorkPacket>(start + (pool.perBlock - 1) * kPacketBytes);
    uint32_t old = loadAcquire(pool.empty.head);
    do {
        last->link = old;
    } while (!__atomic_compare_exchange_n(&pool.empty.head, &old, headFor(packetAt(first), old), false,
                                          __ATOMIC_SEQ_CST, __ATOMIC_ACQUIRE));
    __atomic_fetch_add(&pool.total, pool.perBlock, __ATOMIC_SEQ_CST);
    adjustCount(pool.empty, pool.perBlock);
    return pool.perBlock;
}

// Raised while it waits, so that a low-priority thread does not hold up those that wait for the lock.
class [[nodiscard]] RaisedPriority : NonCopyable {
public:
    explicit RaisedPriority(ExecEnv* ee) : ee_(ee), raised_(ee->priority < kNormalThreadPriority) {
        if (raised_) sysThreadSetPriority(ee->hostThread(), kNormalThreadPriority);
    }
    ~RaisedPriority() {
        if (raised_) sysThreadSetPriority(ee_->hostThread(), ee_->priority);
    }

private:
    ExecEnv* const ee_;
    const bool raised_;
};

WorkPacket* wpGetEmptyOrGrow(ExecEnv* ee, WorkPacket::Owner owner) {
    // Declared before the lock and so destroyed after it: the thread keeps the raised priority
    // until the monitor is released.
    RaisedPriority priority(ee);
    if (statisticsWanted()) __atomic_fetch_add(&concurrent.statPacketWaits, 1, __ATOMIC_RELAXED);
    SystemLock lock(ee, concurrent.workPacketMonitor);
    // Tries again under the lock, since another thread may have grown the pool or returned a
    // packet during the wait. Even after growth the second try can answer null, because other
    // threads pop without the lock.
    WorkPacket* packet = wpGetEmpty(ee, owner);
    if (!packet && loadAcquire(pool.total) < pool.max && wpAllocBlock() > 0) packet = wpGetEmpty(ee, owner);
    return packet;
}

WorkPacket* wpGetPartial(ExecEnv* ee, WorkPacket::Owner owner) {
    for (;;) {
        WorkPacket* packet = wpPop(pool.partial, owner);
        if (!packet) packet = wpPop(pool.nearlyFull, owner);
        if (!packet || !packet->isEmpty()) return packet;
        wpPutEmpty(ee, packet);
    }
}

WorkPacket* wpGetInput(WorkPacket::Owner owner) {
    // Relaxed reads are enough, as they choose only the order of the search; the pops decide what
    // is taken. With 100 packets, 24 of them empty and a partly filled one on its list, partial is
    // tried first and full last.
    const bool scarce =
        (loadRelaxed(pool.empty.count) < loadRelaxed(pool.total) / 4 && packetOfHead(loadRelaxed(pool.partial.head)))
        || !packetOfHead(loadRelaxed(pool.nearlyFull.head));
    PacketList* order[3] = {&pool.full, &pool.nearlyFull, &pool.partial};
    if (scarce) std::swap(order[0], order[2]);
    for (PacketList* list : order) {
        if (WorkPacket* packet = wpPop(*list, owner)) return packet;
    }
    return nullptr;
}

// The emptiest of a few partly filled packets, or an empty one. A stack that may take no lock does not grow the pool.
WorkPacket* wpGetOutput(ExecEnv* ee, WorkPacket::Owner owner, int32_t need, bool mayGrow) {
    auto emptyOne = [&] { return mayGrow ? wpGetEmptyOrGrow(ee, owner) : wpGetEmpty(ee, owner); };
    const int32_t good = largerOf(kGoodFree, need);
    const int32_t total = loadAcquire(pool.total);
    const int32_t background = storage.global ? storage.global->concurrentBackgroundThreads : 0;
    // Candidates are hidden from other threads while they are compared, so one thread must not
    // hold too many. With 20 packets and 4 background threads the limit starts at 5, and since 6 *
    // 5 > 20 it drops to 20 / 6 = 3.
    int32_t limit = smallerOf(total / 4, kMostCandidates);
    if ((background + 2) * limit > total) limit = total / (background + 2);

    WorkPacket* candidates[kMostCandidates + 1];
    int32_t taken = 0;
    int32_t best = -1;
    int32_t bestFree = need - 1;
    while (taken <= limit) {
        WorkPacket* candidate = wpGetPartial(ee, owner);
        if (!candidate) break;
        candidates[taken] = candidate;
        const int32_t free = candidate->freeSlots();
        if (free > bestFree) {
            best = taken++;
            bestFree = free;
            if (free >= good) break;
        } else {
            taken++;
            // wpGetPartial turns to nearlyFull only when it finds partial empty, so after a nearly
            // full packet a roomier one is unlikely to follow.
            if (bestFree >= static_cast<int32_t>(WorkPacket::kNearlyFull)
                && free < static_cast<int32_t>(WorkPacket::kNearlyFull)) {
                break;
            }
        }
    }
    if (taken == 0) return emptyOne();
    for (int32_t index = taken - 1; index >= 0; index--) {
        if (index != best) wpPutFull(ee, candidates[index]);
    }
    return best >= 0 ? candidates[best] : emptyOne();
}

// Does not grow the pool, so it can answer null; wpPushDeferred then falls back on the thread's
// other packets.
WorkPacket* wpGetDeferred(ExecEnv* ee, WorkPacket::Owner owner) {
    if (WorkPacket* packet = wpPop(pool.deferredPartial, owner)) return packet;
    return wpGetEmpty(ee, owner);
}

void wpPutDeferred(ExecEnv*, WorkPacket* packet) {
    push(packet->isFull() ? pool.deferredFull : pool.deferredPartial, packet);
}

void wpSwapInputOutput(WorkPacketStack& stack) {
    stack.output->owner = WorkPacket::Input;
    stack.input->owner = WorkPacket::Output;
    std::swap(stack.input, stack.output);
}

void putBack(ExecEnv* ee, WorkPacket* packet) {
    if (!packet) return;
    packet->isEmpty() ? wpPutEmpty(ee, packet) : wpPutFull(ee, packet);
}

uint32_t drainDeferredList(ExecEnv* ee, PacketList& list) {
    uint32_t moved = 0;
    while (WorkPacket* packet = wpPop(list, WorkPacket::None)) {
        // Counted before the packet is put back, as another thread may pop and drain it straight
        // afterwards.
        if (statisticsWanted()) {
            __atomic_fetch_add(&concurrent.statDeferredReleased, packet->usedSlots(), __ATOMIC_RELAXED);
        }
        wpPutFull(ee, packet);
        moved++;
    }
    return moved;
}

// Only while nobody else uses the pool.
void resetList(PacketList& list) {
    WorkPacket* first = packetOfHead(list.head);
    if (!first) return;
    WorkPacket* last = first;
    int32_t length = 1;
    initPacket(*first);
    for (WorkPacket* next; (next = wpNext(*last)); last = next, length++) initPacket(*next);
    last->link = pool.empty.head;
    pool.empty.head = headFor(first, pool.empty.head);
    pool.empty.count += length;
    list.count -= length;
    list.head = headFor(nullptr, list.head);
}

}  // namespace

PoolSizes wpComputeSizes(uint32_t reservedBytes) {
    // Two thousandths of the reserved bytes, in packets, rounded down to a multiple of five. For
    // 64 MB that is 65 packets, 13 per block and a maximum of 325; a small space gets 20, 4 and
    // 100.
    auto initial = static_cast<int32_t>(reservedBytes * 0.002 / kPacketBytes);
    initial = smallerOf(initial, WorkPacketPool::kMostPackets);
    initial = largerOf(initial - initial % 5, 20);
    const int32_t perBlock = initial / 5;
    int32_t max =
        smallerOf(smallerOf(initial * 5, WorkPacketPool::kMostPackets), perBlock * WorkPacketPool::kMostBlocks);
    max -= max % perBlock;
    return {initial, perBlock, max};
}

void wpClearBlockTable() {
    pool.blockCount = 0;
    for (int32_t block = 0; block < WorkPacketPool::kMostBlocks; block++)
        pool.blockStart[block] = pool.blockEnd[block] = 0;
}

WorkPacket* packetAt(uint32_t number) {
    const uint32_t block = number / pool.perBlock;
    return pointerTo<WorkPacket>(pool.blockStart[block] + number % pool.perBlock * kPacketBytes);
}

void initWorkPackets(ExecEnv*) {
    TRACE_CALL(initWorkPackets);
    const PoolSizes sizes = wpComputeSizes(space.reservedBytes());
    pool = {};
    pool.perBlock = sizes.perBlock;
    pool.max = sizes.max;
    while (pool.total < sizes.initial) {
        if (wpAllocBlock() < 1) panicNoMemory("JVMST001: Cannot allocate memory in initWorkPackets()");
    }
}

WorkPacket* wpGetEmpty(ExecEnv*, WorkPacket::Owner owner) { return wpPop(pool.empty, owner); }

// Does not reset the packet, so the caller must have drained it.
void wpPutEmpty(ExecEnv*, WorkPacket* packet) { push(pool.empty, packet); }

void wpPutFull(ExecEnv*, WorkPacket* packet) {
    if (packet->isFull()) return push(pool.full, packet);
    // Fewer than 31 free slots means nearlyFull, more means partial. An empty packet also lands on
    // partial, and wpGetPartial moves it on when it meets it.
    push(packet->freeSlots() < static_cast<int32_t>(WorkPacket::kNearlyFull) ? pool.nearlyFull : pool.partial, packet);
}

void wpReleaseDeferred(ExecEnv* ee) {
    if (!packetOfHead(loadAcquire(pool.deferredPartial.head)) && !packetOfHead(loadAcquire(pool.deferredFull.head))) {
        return;
    }
    drainDeferredList(ee, pool.deferredPartial);
    drainDeferredList(ee, pool.deferredFull);
}

void wpResetAll(ExecEnv*) {
    TRACE_CALL(wpResetAll);
    for (PacketList* list : {&pool.full, &pool.nearlyFull, &pool.partial}) resetList(*list);
}

bool wpInitWorkStack(ExecEnv* ee, WorkPacketStack& stack) {
    const bool mayGrow = !stack.withoutLocks;
    stack.deferred = nullptr;
    stack.output = wpGetEmpty(ee, WorkPacket::Output);
    if (!stack.output) stack.output = wpGetOutput(ee, WorkPacket::Output, 15, mayGrow);
    stack.input = wpGetEmpty(ee, WorkPacket::Input);
    if (!stack.input && stack.output) stack.input = wpGetOutput(ee, WorkPacket::Input, 1, mayGrow);
    if (stack.input && stack.output) return true;
    // The stack gets both packets or none. One that was obtained alone goes back, and its field is
    // cleared so that a later release does not return it twice.
    putBack(ee, std::exchange(stack.output, nullptr));
    putBack(ee, std::exchange(stack.input, nullptr));
    return false;
}

int wpInitConsumerStack(ExecEnv* ee, WorkPacketStack& stack) {
    if (!isIn(kPacketPhases)) return 0;
    stack.deferred = nullptr;
    stack.input = wpGetInput(WorkPacket::Input);
    if (!stack.input) {
        // Packets on these three lists offer nothing that a tracer may take as input now. One held
        // by another thread or lying on a work list makes the sum smaller: of 100 packets, 99 idle
        // ones answer 0 and 100 answer -1.
        const int32_t idle = loadAcquire(pool.deferredPartial.count) + loadAcquire(pool.deferredFull.count)
                             + loadAcquire(pool.empty.count);
        return idle == loadAcquire(pool.total) ? -1 : 0;
    }
    stack.output = wpGetEmpty(ee, WorkPacket::Output);
    if (!stack.output) {
        WorkPacket* candidate = wpGetOutput(ee, WorkPacket::Output, 1, !stack.withoutLocks);
        // The fuller packet becomes the input. The candidate was requested with at least one free
        // slot, so the old input, which holds fewer entries, has room to serve as output.
        if (candidate && candidate->usedSlots() > stack.input->usedSlots()) {
            candidate->owner = WorkPacket::Input;
            stack.input->owner = WorkPacket::Output;
            stack.output = std::exchange(stack.input, candidate);
        } else if (candidate && candidate->isFull()) {
            wpPutFull(ee, candidate);
        } else {
            stack.output = candidate;
        }
    }
    if (stack.output) return 1;
    wpPutFull(ee, std::exchange(stack.input, nullptr));
    return 0;
}

bool wpRefreshInput(ExecEnv* ee, WorkPacketStack& stack) {
    if (WorkPacket* packet = wpGetInput(static_cast<WorkPacket::Owner>(stack.input->owner))) {
        // The old input goes to the empty list as it is, so this must be called only once it has
        // been drained.
        wpPutEmpty(ee, std::exchange(stack.input, packet));
        return true;
    }
    if (stack.output->isEmpty()) return false;
    wpSwapInputOutput(stack);
    return true;
}

bool wpRefreshOutput(ExecEnv* ee, WorkPacketStack& stack, int32_t need) {
    WorkPacket* packet = wpGetEmpty(ee, WorkPacket::Output);
    if (!packet) {
        if (stack.input->freeSlots() >= need) {
            wpSwapInputOutput(stack);
            return true;
        }
        packet = wpGetOutput(ee, WorkPacket::Output, need, !stack.withoutLocks);
        if (!packet) return false;
    }
    // The old output is let go only when its replacement is in hand, so a failure above leaves the
    // stack unchanged.
    wpPutFull(ee, std::exchange(stack.output, packet));
    return true;
}

bool wpPushDeferred(ExecEnv* ee, WorkPacketStack& stack, uintptr_t entry) {
    if (!stack.deferred) stack.deferred = wpGetDeferred(ee, WorkPacket::Output);
    if (!stack.deferred) {
        if (stack.output->isFull()) {
            // WorkPacket::push does not check for room, so this needs a free slot in the input,
            // such as the one the entry was popped from.
            stack.input->push(entry);
            return false;
        }
        stack.output->push(entry);
        return true;
    }
    stack.deferred->push(entry);
    // A full packet leaves at once, so a deferred packet that is kept has room for the next push.
    if (stack.deferred->isFull()) wpPutDeferred(ee, std::exchange(stack.deferred, nullptr));
    return true;
}

void wpReleaseWorkStack(ExecEnv* ee, WorkPacketStack* stack) {
    putBack(ee, std::exchange(stack->input, nullptr));
    putBack(ee, std::exchange(stack->output, nullptr));
    if (WorkPacket* deferred = std::exchange(stack->deferred, nullptr)) wpPutDeferred(ee, deferred);
}

}  // namespace st
