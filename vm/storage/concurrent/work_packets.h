// Work packets: how the concurrent tracers hand marked objects to each other.
//
// A packet is a small stack of entries. A tracing thread holds an input packet that it pops, an output packet that it
// pushes what it marks onto, and a deferred packet for objects that it must put aside. The others lie on lock-free
// lists whose heads hold a packet's number and a tag that every change increments, so that a head that was popped and
// pushed back in between never compares equal. Only growing the pool takes a lock.
#pragma once

#include "concurrent.h"

namespace st {

struct WorkPacket {
    static constexpr uint32_t kSlots = 505;
    static constexpr uint32_t kNearlyFull = 31;  // free slots below which a packet is nearly full
    enum Owner : uint32_t { None = 0, Input = 1, Output = 2 };

    uint32_t owner;
    uintptr_t* top;      // the next free slot
    Object* discovered;  // reference objects found with their referents unmarked, linked by `next` up to refEnd
    uintptr_t spare;     // what the last prefetch read
    uintptr_t slots[kSlots];
    uintptr_t* resume;  // where a hand-over to the collector stopped; null when it has not begun
    uint32_t link;      // on a list: the head that it replaced
    uint32_t number;

    uintptr_t* end() { return slots + kSlots; }
    bool hasRoom() const { return top < slots + kSlots; }
    bool isEmpty() const { return top == slots; }
    bool isFull() const { return top == slots + kSlots; }
    int32_t freeSlots() const { return static_cast<int32_t>(slots + kSlots - top); }
    int32_t usedSlots() const { return static_cast<int32_t>(top - slots); }
    void push(uintptr_t entry) { *top++ = entry; }
};
static_assert(sizeof(WorkPacket) == 2048);

// A tracing thread's packets. Without locks, it only takes packets that are free already: it stops the world.
struct WorkPacketStack {
    WorkPacket* input;
    WorkPacket* output;
    WorkPacket* deferred;
    bool withoutLocks;
};

struct PacketList {
    uint32_t head;  // the first packet's number + 1 below, the tag above
    int32_t count;
};

struct WorkPacketPool {
    static constexpr int32_t kMostBlocks = 25;
    static constexpr int32_t kMostPackets = 65534;

    PacketList empty;
    PacketList full;
    PacketList nearlyFull;
    PacketList partial;
    PacketList deferredFull;
    PacketList deferredPartial;
    int32_t total;
    int32_t perBlock;
    int32_t max;
    int32_t blockCount;
    uintptr_t blockStart[kMostBlocks];
    uintptr_t blockEnd[kMostBlocks];
};
inline constinit WorkPacketPool packetPool{};

struct PoolSizes {
    int32_t initial;
    int32_t perBlock;
    int32_t max;
};
PoolSizes wpComputeSizes(uint32_t reservedBytes);

void wpClearBlockTable();
WorkPacket* packetAt(uint32_t number);

// Calls `visit(WorkPacket&)` for every packet of the pool, in address order.
template <typename Visitor>
void forEachPacket(Visitor visit) {
    for (int32_t block = 0; block < packetPool.blockCount; block++) {
        for (uintptr_t at = packetPool.blockStart[block]; at < packetPool.blockEnd[block]; at += sizeof(WorkPacket)) {
            visit(*pointerTo<WorkPacket>(at));
        }
    }
}

WorkPacket* wpGetEmpty(ExecEnv* ee, WorkPacket::Owner owner);
void wpPutEmpty(ExecEnv* ee, WorkPacket* packet);
void wpPutFull(ExecEnv* ee, WorkPacket* packet);

// 1 with the output and the input packet, 0 without.
bool wpInitWorkStack(ExecEnv* ee, WorkPacketStack& stack);
// 1 with an input packet that holds work, 0 when none is free now, -1 when no packet holds any.
int wpInitConsumerStack(ExecEnv* ee, WorkPacketStack& stack);
// False when no work is left for this thread; the old input packet stays.
bool wpRefreshInput(ExecEnv* ee, WorkPacketStack& stack);
// False when no packet with `need` free slots can be had.
bool wpRefreshOutput(ExecEnv* ee, WorkPacketStack& stack, int32_t need);
// False when the caller must stop: the object went back on the input packet.
bool wpPushDeferred(ExecEnv* ee, WorkPacketStack& stack, uintptr_t entry);

}  // namespace st
