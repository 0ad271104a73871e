// Where a thread's stacks lie, on Windows: a reservation that is committed downwards through a guard page.
#include "../stacks.h"

#include <algorithm>

#include "../kernel.h"

namespace host {
namespace {

// Under the guard page the system keeps pages of its own, which the thread can never use; above them, what it keeps
// back for the exception handlers of an overflow, which is raised at the guard page above that.
constexpr size_t kSystemReserve = 3 * kPageSize + kFaultHandlerStack + kPageSize;

}  // namespace

SysStackRange stackOfThisThread() {
    ULONG_PTR low = 0;
    ULONG_PTR high = 0;
    GetCurrentThreadStackLimits(&low, &high);
    return {low + kSystemReserve, high};
}

size_t reservationFor(size_t requested) { return stackSizeFor(requested) + kSystemReserve; }

// A thread's reservation is fixed once it runs, and may be larger than it asked for: the first thread's was fixed when
// the program was linked, and some systems reserve a megabyte or more for every thread. It can only be cut down.
SysStackRange resizeStackOfThisThread(size_t requested) {
    const size_t size = stackSizeFor(requested);
    const uintptr_t here = addressOf(__builtin_frame_address(0));
    SysStackRange stack = stackOfThisThread();
    if (stack.high != 0 && here - stack.low > size) stack.low = alignUp(here - size, kPageSize);
    return stack;
}

uintptr_t lowestMappedAddress(SysStackRange stack) {
    uintptr_t lowest = alignDown(stack.high - 1, kPageSize);
    MEMORY_BASIC_INFORMATION region{};
    while (lowest >= stack.low + kPageSize
           && VirtualQuery(pointerTo(lowest - kPageSize), &region, sizeof region) == sizeof region
           && region.State == MEM_COMMIT && (region.Protect & PAGE_GUARD) == 0) {
        lowest = std::max<uintptr_t>(addressOf(region.BaseAddress), stack.low);
    }
    return lowest;
}

}  // namespace host
