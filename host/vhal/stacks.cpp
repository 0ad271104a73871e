#include "stacks.h"

#include <pthread.h>
#include <sys/auxv.h>
#include <sys/mman.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstring>

#include "kernel.h"

extern "C" void* __libc_stack_end;

namespace host {
namespace {

// The kernel keeps at least this much address space free under the process's initial stack, whatever the limit was.
constexpr size_t kInitialStackRoom = 112 * 1024 * 1024;

uintptr_t currentStackAddress() { return addressOf(__builtin_frame_address(0)); }

// The program's file name is the last thing on the initial stack. Asking the C library instead would make it parse
// /proc, at every start-up.
uintptr_t initialStackTop() {
    const auto* name = static_cast<const char*>(pointerTo(getauxval(AT_EXECFN)));
    if (addressOf(name) < addressOf(__libc_stack_end)) return 0;
    return alignUp(addressOf(name + strlen(name)) + 2 * sizeof(void*), kPageSize);
}

// Empty unless the caller runs on the initial stack. A thread that runs too far from it for any limit, as every
// created thread does, is answered without asking the system for the limit.
SysStackRange initialStack() {
    const uintptr_t top = initialStackTop();
    const uintptr_t here = currentStackAddress();
    if (top == 0 || here >= top || top - here >= kInitialStackRoom) return {};
    rlimit limit{};
    if (getrlimit(RLIMIT_STACK, &limit) != 0) return {};
    const auto size = static_cast<size_t>(std::min<rlim_t>(limit.rlim_cur, kInitialStackRoom));
    const SysStackRange stack{alignUp(top - size, kPageSize), addressOf(__libc_stack_end)};
    return here > stack.low && here < stack.high ? stack : SysStackRange{};
}

void raiseStackLimit(size_t bytes) {
    rlimit limit{};
    if (getrlimit(RLIMIT_STACK, &limit) != 0 || limit.rlim_cur >= bytes) return;
    limit.rlim_cur = std::min<rlim_t>(bytes, limit.rlim_max);
    setrlimit(RLIMIT_STACK, &limit);
}

}  // namespace

SysStackRange stackOfThisThread() {
    if (const SysStackRange stack = initialStack(); stack.high != 0) return stack;

    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) != 0) return {};
    void* low = nullptr;
    size_t size = 0;
    pthread_attr_getstack(&attributes, &low, &size);
    pthread_attr_destroy(&attributes);
    return {addressOf(low), addressOf(low) + size};
}

SysStackRange resizeStackOfThisThread(size_t requested) {
    const size_t size = stackSizeFor(requested);
    const uintptr_t here = currentStackAddress();
    if (initialStack().high != 0) raiseStackLimit(std::min(initialStackTop() - here + size, kInitialStackRoom));

    SysStackRange stack = stackOfThisThread();
    if (stack.high != 0 && here - stack.low > size) stack.low = alignUp(here - size, kPageSize);
    return stack;
}

uintptr_t lowestMappedAddress(SysStackRange stack) {
    uintptr_t lowest = alignDown(stack.high - 1, kPageSize);
    unsigned char resident = 0;
    while (lowest >= stack.low + kPageSize && mincore(pointerTo(lowest - kPageSize), kPageSize, &resident) == 0) {
        lowest -= kPageSize;
    }
    return lowest;
}

}  // namespace host
