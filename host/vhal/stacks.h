// Where a thread's stacks lie.
#pragma once

#include <algorithm>

#include "hpi.h"
#include "kernel.h"

namespace host {

// Enough for a fatal signal's handler to write a whole dump.
constexpr size_t kSignalStackSize = 128 * 1024;

#ifdef _WIN32
// What the system keeps back at the end of the stack of every thread that comes to the host, for the handlers of the
// exception that its overflow raises.
constexpr unsigned long kFaultHandlerStack = 64 * 1024;
#endif

// The bytes that a thread gets when it asks for `requested`, the reserve included.
inline size_t stackSizeFor(size_t requested) {
    constexpr size_t kLargestStack = 1024 * 1024 * 1024;
    if (requested == 0) requested = kSysDefaultStackSize;
    return alignUp(std::clamp(requested, kSysMinimumStackSize, kLargestStack), kPageSize) + kSysStackReserve;
}

#ifdef _WIN32
// What a thread that asks for `requested` reserves, with the pages that the system keeps for itself at the end.
size_t reservationFor(size_t requested);
#endif

// Both answer an empty range on failure.
SysStackRange stackOfThisThread();
// The calling thread's stack exists already: it is cut down to the size asked for, or grown where that is possible.
SysStackRange resizeStackOfThisThread(size_t requested);

// The lowest address of the stack that can be read without making it grow.
uintptr_t lowestMappedAddress(SysStackRange stack);

}  // namespace host
