// The atomic primitives fill a page of their own, which is writable only while their prefixes are patched.
#include "platform/atomic.h"

#include <sys/mman.h>

int atomicMultiprocessor = 0;

asm(R"(
    .pushsection _TEXT_AT, "ax", @progbits

    .macro routine name
    .balign 16
    .globl \name
    .hidden \name
    .type \name, @function
\name:
    .endm

    .macro locked instruction:vararg
1:  lock \instruction
    .pushsection .data.rel.ro.atomicPrefixes, "aw"
    .long 1b
    .popsection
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

    .pushsection .data.rel.ro.atomicPrefixes, "aw"
    .balign 4
atomicPrefixes:
    .popsection

    .balign 4096
atomicPage:
    compare_and_swap atomicCompareAndSwap
    compare_and_swap atomicCompareAndSwapSecond
    combine atomicOr, or
    combine atomicAnd, and
    combine atomicAdd, add
    .balign 4096

    .popsection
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
    if (mprotect(atomicPage, sizeof atomicPage, PROT_READ | PROT_WRITE | PROT_EXEC) != 0) return;
    for (uint8_t* place : atomicPrefixes) *place = prefix;
    mprotect(atomicPage, sizeof atomicPage, PROT_READ | PROT_EXEC);
}

}  // namespace

void atomicUnlockPrefixes() { setPrefixes(kNoOperation); }

void atomicRestoreLockPrefixes() { setPrefixes(kLockPrefix); }
