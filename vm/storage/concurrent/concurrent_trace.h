// The concurrent tracers: marking an object and queueing it in a work packet, scanning what the packets hold, and
// rescanning dirty cards. Each comes in a full form, which keeps the FR bits of a running incremental compaction and
// counts marked bytes, and a fast form for cycles that need neither (`concurrent.fastTracing`).
#pragma once

#include "work_packets.h"

namespace st {

struct WorkPacketStack;

// Marks an object that some word refers to, and queues it; null and permanent objects are left alone.
void conMarkAndPush(ExecEnv* ee, WorkPacketStack& stack, Object* object);
// For an object that has been marked and cannot be queued: its card is dirtied, so that a rescan scans it.
void conMarkOverflow(ExecEnv* ee, WorkPacket* packet, Object* object);
// True if the bits were set already; sets them otherwise.
bool conSetMarkBits(uint32_t* word, uint32_t bits);
// Puts back a marked object whose scan a stop request cut short: into a packet, or onto its card.
void conPushBack(ExecEnv* ee, WorkPacketStack& stack, Object* object);

// Scan objects from the packets for about `budget` bytes, and set `traced` to the bytes accounted. The fast form, for
// cycles that keep no FR bits and count no marked bytes, makes fewer tests.
void conTrace(ExecEnv* ee, WorkPacketStack& stack, int32_t budget, int32_t& traced);
void conTraceFast(ExecEnv* ee, WorkPacketStack& stack, int32_t budget, int32_t& traced);
// A class object goes to class loading's scanner, with callbacks for the words that hold a reference or null and for
// those that only may; their argument is the WorkPacketStack.
void conScanClass(ExecEnv* ee, WorkPacketStack& stack, Object* classObject);
void conMarkClassRef(ExecEnv* ee, Object** slot, void* stack);
void conMarkClassMaybeRef(ExecEnv* ee, Object** slot, void* stack);

// Rescan the marked objects of the card that starts at `card`. False when a stop request cut it short; the card is
// dirty again then.
bool conRescanCard(ExecEnv* ee, WorkPacketStack& stack, uintptr_t card, uint32_t& traced);
bool conRescanCardFast(ExecEnv* ee, WorkPacketStack& stack, uintptr_t card, uint32_t& traced);
// The same with the world stopped, into the collector's stack. False when the stack has reached `limit`.
bool conFinalRescanCard(ExecEnv* ee, MarkStack& stack, uintptr_t card, const uintptr_t* limit);
bool conFinalRescanCardFast(ExecEnv* ee, MarkStack& stack, uintptr_t card, const uintptr_t* limit);

// A word of a stack, a register, or a range of slots that may hold anything: the object that it designates, or null.
Object* conservativeReference(uintptr_t word);

// ---- The allocating threads' work (concurrent_cycle.cpp) ----

// A tracer enters a count while it has no stop flag, and leaves it under `tracerMonitor`, which is notified when only
// the flag is left.
bool joinTracers(uint32_t& count);
void leaveTracers(ExecEnv* ee, uint32_t& count);
// A card-cleaning pass may start, or has cards left.
bool cardPassMayRun();
// The next piece of what a cycle clears before it traces: its slot, or -1 when all is handed out.
int32_t conInitNextRange(uint32_t size, uintptr_t& first, uintptr_t& last);
bool conInitRangesLeft();
// Scans, with all other threads suspended, the stacks that have not scanned themselves. 0 when it scanned some, 1 when
// another thread scans or no cycle runs, 2 when none was scanned, 3 when a collection took the packets meanwhile.
int conScanRemainingStacks(ExecEnv* ee, WorkPacketStack& stack, int32_t limit);
bool conCleanCards(ExecEnv* ee, WorkPacketStack& stack, bool foreground, int32_t amount, uint32_t& cleaned);
// Claims the next dirty card of the pass and cleans it: the address at which it begins, or 0.
uintptr_t conNextDirtyCard(ExecEnv* ee);

}  // namespace st
