// The atomic primitives fill a page of their own, which is writable only while their prefixes are patched.
#include "platform/atomic.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <linux/membarrier.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

int atomicMultiprocessor = 0;
int atomicFlatReleaseFences = 1;

// How each system's assembler names a C symbol and switches between the code and the table of prefixes.
#ifdef _WIN32
asm(R"(
    .macro enter_code
    .section .text$atomic, "x"
    .endm
    .macro leave_code
    .text
    .endm
    .macro enter_prefixes
    .section .rdata$atomicPrefixes, "dr"
    .endm
    .macro leave_prefixes
    .section .text$atomic, "x"
    .endm
    .macro label name
_\name:
    .endm
    .macro global name
    .globl _\name
    .endm
)");
#else
asm(R"(
    .macro enter_code
    .pushsection _TEXT_AT, "ax", @progbits
    .endm
    .macro leave_code
    .popsection
    .endm
    .macro enter_prefixes
    .pushsection .data.rel.ro.atomicPrefixes, "aw"
    .endm
    .macro leave_prefixes
    .popsection
    .endm
    .macro label name
\name:
    .endm
    .macro global name
    .globl \name
    .hidden \name
    .type \name, @function
    .endm
)");
#endif

asm(R"(
    enter_code

    .macro routine name
    .balign 16
    global \name
    label \name
    .endm

    .macro locked instruction:vararg
1:  lock \instruction
    enter_prefixes
    .long 1b
    leave_prefixes
    .endm

    .macro compare_and_swap name
    routine \name
    mov 4(%esp), %ecx
    mov 8(%esp), %eax
    mov 12(%esp), %edx
    locked cmpxchg %edx, (%ecx)
    sete %al
    movzbl %al, %eax
    ret
    .endm

    .macro combine name, operation
    routine \name
    mov 4(%esp), %ecx
    mov 8(%esp), %eax
    locked \operation %eax, (%ecx)
    ret
    .endm

    enter_prefixes
    .balign 4
    label atomicPrefixes
    leave_prefixes

    .balign 4096
    label atomicPage
    compare_and_swap atomicCompareAndSwap
    compare_and_swap atomicCompareAndSwapSecond
    combine atomicOr, or
    combine atomicAnd, and
    combine atomicAdd, add
    .balign 4096

    leave_code
)");

#pragma GCC visibility push(hidden)
extern "C" {
extern uint8_t atomicPage[4096];
extern uint8_t* const atomicPrefixes[5];
}
#pragma GCC visibility pop

namespace {

constexpr uint8_t kLockPrefix = 0xF0;
constexpr uint8_t kNoOperation = 0x90;

// Where the system forbids the patch the prefixes stay as built, which is always correct.
void setPrefixes(uint8_t prefix) {
    if (*atomicPrefixes[0] == prefix) return;
#ifdef _WIN32
    DWORD previous = 0;
    if (!VirtualProtect(atomicPage, sizeof atomicPage, PAGE_EXECUTE_READWRITE, &previous)) return;
    for (uint8_t* place : atomicPrefixes) *place = prefix;
    VirtualProtect(atomicPage, sizeof atomicPage, previous, &previous);
    FlushInstructionCache(GetCurrentProcess(), atomicPage, sizeof atomicPage);
#else
    if (mprotect(atomicPage, sizeof atomicPage, PROT_READ | PROT_WRITE | PROT_EXEC) != 0) return;
    for (uint8_t* place : atomicPrefixes) *place = prefix;
    mprotect(atomicPage, sizeof atomicPage, PROT_READ | PROT_EXEC);
#endif
}

}  // namespace

void atomicUnlockPrefixes() { setPrefixes(kNoOperation); }

void atomicRestoreLockPrefixes() { setPrefixes(kLockPrefix); }

// Linux interrupts every processor that runs a thread of the process, which serialises it. Windows has a call that
// promises the same, but the compatibility layers that run the Windows form need not keep that promise, so there the
// release keeps its fence.
#ifdef _WIN32
bool atomicEnableProcessBarrier() { return false; }

void atomicProcessBarrier() {}
#else
namespace {

bool processBarrierEnabled = false;

long membarrier(int command) { return syscall(SYS_membarrier, command, 0, 0); }

}  // namespace

bool atomicEnableProcessBarrier() {
    const long commands = membarrier(MEMBARRIER_CMD_QUERY);
    if (commands < 0 || !(commands & MEMBARRIER_CMD_PRIVATE_EXPEDITED)) return false;
    if (membarrier(MEMBARRIER_CMD_REGISTER_PRIVATE_EXPEDITED) != 0) return false;
    processBarrierEnabled = true;
    atomicFlatReleaseFences = 0;
    return true;
}

// The call fails only for a process that never registered, and start-up registered it.
void atomicProcessBarrier() {
    if (processBarrierEnabled) membarrier(MEMBARRIER_CMD_PRIVATE_EXPEDITED);
}
#endif
