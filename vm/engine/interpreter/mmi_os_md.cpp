// What the interpreter needs of the processor and the operating system, Linux or Windows.
#ifdef _WIN32
#include <windows.h>
#else
#include <sys/mman.h>
#endif
#include <x86gprintrin.h>

#include "instance.h"
#include "interpreter.h"
#include "raising.h"
#include "storage/shared_area.h"

namespace {

constexpr uint32_t kAlignmentCheckFlag = 1u << 18;
constexpr uint32_t kIdentificationFlag = 1u << 21;
constexpr size_t kPageSize = 4096;

bool canToggleFlag(uint32_t flag) {
    const uint32_t original = __readeflags();
    __writeeflags(original ^ flag);
    const uint32_t changed = __readeflags();
    __writeeflags(original);
    return ((original ^ changed) & flag) != 0;
}

}  // namespace

int mmiGetCpuFamily() {
    if (!canToggleFlag(kAlignmentCheckFlag)) return 3;
    if (!canToggleFlag(kIdentificationFlag)) return 4;
    uint32_t signature, ebx, ecx = 0, edx;
    asm("cpuid" : "=a"(signature), "=b"(ebx), "+c"(ecx), "=d"(edx) : "a"(1));
    return static_cast<int>(signature >> 8 & 0xF);
}

#ifdef _WIN32
namespace {

// Read and write, at `wanted` or, for null, anywhere; null when that cannot be had.
void* mapCode(void* wanted, size_t bytes) {
    return VirtualAlloc(wanted, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
}

}  // namespace

bool mmiSealCode(uint8_t* code, size_t bytes) {
    DWORD previous = 0;
    return VirtualProtect(code, bytes, PAGE_EXECUTE_READ, &previous)
           && FlushInstructionCache(GetCurrentProcess(), code, bytes);
}

namespace {

bool inInterpreterCode(DWORD instruction) {
    return mmiClassifyException(MMI_EXC_ACCESS_VIOLATION, pointerTo<const uint8_t>(instruction));
}

// The register that a signed division by a register names in its operand byte, of those that the test below trusts.
const DWORD* divisorOf(const CONTEXT& context, uint8_t operand) {
    switch (operand) {
        case 0xF9: return &context.Ecx;
        case 0xFB: return &context.Ebx;
        case 0xFD: return &context.Ebp;
        case 0xFE: return &context.Esi;
        case 0xFF: return &context.Edi;
        default: return nullptr;
    }
}

// Java defines the most negative int divided by -1 as itself with remainder 0, where the processor traps. With the
// high word of the dividend cleared the same division fits, and answers just that when it runs again. Systems report
// the trap as an overflow or as a division by zero; in the second case only the operands tell it from one.
bool mmiFixDivideOverflow(const EXCEPTION_RECORD* record, CONTEXT* context) {
    if (!inInterpreterCode(context->Eip)) return false;
    if (record->ExceptionCode == EXCEPTION_INT_DIVIDE_BY_ZERO) {
        const auto* instruction = pointerTo<const uint8_t>(context->Eip);
        if (context->Edx != 0xFFFFFFFF || context->Eax != 0x80000000 || instruction[0] != 0xF7) return false;
        const DWORD* divisor = divisorOf(*context, instruction[1]);
        if (divisor == nullptr || *divisor != 0xFFFFFFFF) return false;
    } else if (record->ExceptionCode != EXCEPTION_INT_OVERFLOW) {
        return false;
    }
    context->Edx = 0;
    return true;
}

// A fault in the interpreter's code that its tests should have forestalled goes to the exit that raises it, with the
// interpreter's registers as they were, so that the frame's pc is the instruction's. A stack overflow there is one of
// an invoker, whose frame is still the caller's; the exit is told which page lost its guard.
bool mmiFixFaultContext(const EXCEPTION_RECORD* record, CONTEXT* context) {
    if (!inInterpreterCode(context->Eip)) return false;
    switch (record->ExceptionCode) {
        case EXCEPTION_INT_DIVIDE_BY_ZERO: context->Eip = addressOf(mmiEntryPoints.throwLongDivide); return true;
        case EXCEPTION_STACK_OVERFLOW:
            context->Ecx = record->NumberParameters >= 2 ? record->ExceptionInformation[1] : context->Esp;
            context->Eip = addressOf(mmiEntryPoints.guardPageOverflow);
            return true;
        default: return false;
    }
}

// Runs before the host layer's sorting, which sees only what this leaves.
LONG CALLBACK repairInterpreterFault(EXCEPTION_POINTERS* pointers) {
    const EXCEPTION_RECORD* record = pointers->ExceptionRecord;
    CONTEXT* context = pointers->ContextRecord;
    const bool repaired = mmiFixDivideOverflow(record, context) || mmiFixFaultContext(record, context);
    return repaired ? EXCEPTION_CONTINUE_EXECUTION : EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

void mmiInstallFaultRepairs() {
    static void* const handler = AddVectoredExceptionHandler(1, repairInterpreterFault);
    (void)handler;
}

// The system takes the guard away from the page that an overflow touched, and stack that grows on demand has no other.
int32_t mmiRearmGuardPage(const void* address) {
    static uintptr_t pageSize = ~uintptr_t{0};
    if (pageSize == ~uintptr_t{0}) {
        SYSTEM_INFO system{};
        GetSystemInfo(&system);
        pageSize = system.dwPageSize;
    }
    void* const page = pointerTo<void>(addressOf(address) - addressOf(address) % pageSize);
    MEMORY_BASIC_INFORMATION region{};
    VirtualQuery(page, &region, sizeof region);
    DWORD previous = 0;
    return VirtualProtect(page, 1, region.Protect | PAGE_GUARD, &previous);
}

// From %fs, where the thread's block keeps its slots.
intptr_t mmiThreadLocalOffset(const void* variable) {
    return static_cast<intptr_t>(static_cast<const ThreadSlotWord*>(variable)->offset());
}
#else
namespace {

void* mapCode(void* wanted, size_t bytes) {
    const int flags = MAP_PRIVATE | MAP_ANONYMOUS | (wanted != nullptr ? MAP_FIXED_NOREPLACE : 0);
    void* code = mmap(wanted, bytes, PROT_READ | PROT_WRITE, flags, -1, 0);
    if (code == MAP_FAILED) return nullptr;
    if (wanted == nullptr || code == wanted) return code;
    munmap(code, bytes);
    return nullptr;
}

}  // namespace

bool mmiSealCode(uint8_t* code, size_t bytes) { return mprotect(code, bytes, PROT_READ | PROT_EXEC) == 0; }

intptr_t mmiThreadLocalOffset(const void* variable) {
    return static_cast<const char*>(variable) - static_cast<char*>(__builtin_thread_pointer());
}

// The handlers test for a zero divisor and for the most negative int divided by -1, and the invokers for the stack
// limit, so here no fault of the interpreter's but a null access has a Java meaning, and that is sorted by the host
// layer. The guard page of a thread's stack stays armed after a fault.
void mmiInstallFaultRepairs() {}

int32_t mmiRearmGuardPage(const void*) { return 1; }
#endif

// Shared method blocks hold the addresses of invokers, so the machines of a set have the interpreter at one address:
// a master puts it below the shared segment if it can, and its workers where the master has it.
uint8_t* mmiReserveCode(size_t bytes) {
    SharedPropertyArea* area = jvm.sharedPropertyArea;
    void* code = nullptr;
    if (jvm.mode == InstanceMode::Worker) {
        code = mapCode(pointerTo<void>(area->interpreterCode), bytes);
    } else if (jvm.mode == InstanceMode::Master) {
        const uintptr_t below = alignDown(addressOf(area), kPageSize) - alignUp(bytes, kPageSize);
        code = mapCode(pointerTo<void>(below), bytes);
        if (code == nullptr) code = mapCode(nullptr, bytes);
        if (code != nullptr) area->interpreterCode = addressOf(code);
    } else {
        code = mapCode(nullptr, bytes);
    }
    return static_cast<uint8_t*>(code);
}

int32_t mmiRegisterSignalMd(ExecEnv*, int32_t, void*) { return -1; }
