// What the interpreter needs of the processor and the operating system, Linux or Windows.
#ifdef _WIN32
#include <windows.h>
#else
#include <sys/mman.h>
#endif
#include <x86gprintrin.h>

#include "instance.h"
#include "interpreter.h"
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
