// Where the kernel runs no 32-bit programs, the machine runs under QEMU. Before version 8 that emulator keeps one
// descriptor table for all threads, so the reload of %gs at the return from a signal handler hands the thread the
// thread-local storage of whichever thread was created last. There, a handler restores the interrupted state itself and
// leaves the segment registers alone.
#include "signal_entry.h"

#include <cpuid.h>
#include <ucontext.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace host {
namespace {

// The floating-point state in a signal frame: the x87 image, then the area of fxsave or xsave.
struct SavedFloatingPoint {
    uint8_t x87[112];
    uint8_t extended[464];
    uint32_t xsaveMagic;
    uint32_t xsaveSize;
    uint32_t xsaveFeatures;
};

bool resumeByHand = false;

bool isEmulatedByQemu() {
    constexpr unsigned kHypervisorLeaf = 0x40000000;
    unsigned highestLeaf = 0;
    unsigned name[3];
    __cpuid(kHypervisorLeaf, highestLeaf, name[0], name[1], name[2]);
    return memcmp(name, "TCGTCGTCGTCG", sizeof name) == 0;
}

// The general registers, the flags and the return address are laid out under the interrupted stack pointer, where
// nothing lives, and popped from there. That overwrites the top of the signal frame, whose floating-point state has
// been loaded by then.
[[noreturn]] void resume(const mcontext_t& state) {
    const auto* saved = reinterpret_cast<const SavedFloatingPoint*>(state.fpregs);
    const uint32_t features = saved->xsaveMagic == FP_XSTATE_MAGIC1 ? saved->xsaveFeatures : 0;
    greg_t image[10];
    memcpy(image, &state.gregs[REG_EDI], 8 * sizeof(greg_t));
    image[8] = state.gregs[REG_EFL];
    image[9] = state.gregs[REG_EIP];
    asm volatile(
        "    test %%eax, %%eax\n"
        "    jz 1f\n"
        "    xrstor %c[extended](%%ebx)\n"
        "    jmp 2f\n"
        "1:  fxrstor %c[extended](%%ebx)\n"
        "2:  frstor (%%ebx)\n"
        "    mov %%edi, %%eax\n"
        "    rep movsb\n"
        "    mov %%eax, %%esp\n"
        "    popal\n"
        "    popfl\n"
        "    ret\n"
        :
        : "a"(features), "d"(0), "b"(saved), "S"(image), "D"(state.gregs[REG_ESP] - sizeof image),
          "c"(sizeof image), [extended] "i"(offsetof(SavedFloatingPoint, extended))
        : "memory");
    __builtin_unreachable();
}

}  // namespace

// A handler that resumes by hand blocks no signal, and so has no mask to restore.
int signalEntryFlags() {
    static bool asked = false;
    if (!asked) resumeByHand = isEmulatedByQemu();
    asked = true;
    return SA_SIGINFO | SA_RESTART | (resumeByHand ? SA_NODEFER : 0);
}

bool resumesByHand() { return resumeByHand; }

void leaveSignalHandler(void* context) {
    if (resumeByHand) resume(static_cast<ucontext_t*>(context)->uc_mcontext);
}

}  // namespace host
