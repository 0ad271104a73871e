#include <windows.h>

#include <cstdio>

#include "platform/thread_slot.h"

namespace {

constexpr DWORD kSlotsInThreadBlock = 64;

}  // namespace

// A slot beyond the thread block's own would need another indirection, which the machine code does not make.
ThreadSlotWord::ThreadSlotWord() : index_(TlsAlloc()) {
    if (index_ >= kSlotsInThreadBlock) {
        std::fputs("JVM: no thread slot is left for the machine\n", stderr);
        ExitProcess(1);
    }
}
