// What the interpreter needs of the processor and the operating system.
#include <cpuid.h>
#include <sys/mman.h>
#include <x86gprintrin.h>

#include "interpreter.h"

namespace {

constexpr uint32_t kAlignmentCheckFlag = 1u << 18;
constexpr uint32_t kIdentificationFlag = 1u << 21;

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
    uint32_t signature, ebx, ecx, edx;
    __cpuid(1, signature, ebx, ecx, edx);
    return static_cast<int>(signature >> 8 & 0xF);
}

uint8_t* mmiReserveCode(size_t bytes) {
    void* code = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return code == MAP_FAILED ? nullptr : static_cast<uint8_t*>(code);
}

bool mmiSealCode(uint8_t* code, size_t bytes) { return mprotect(code, bytes, PROT_READ | PROT_EXEC) == 0; }

intptr_t mmiThreadLocalOffset(const void* variable) {
    return static_cast<const char*>(variable) - static_cast<char*>(__builtin_thread_pointer());
}

int32_t mmiRegisterSignalMd(ExecEnv*, int32_t, void*) { return -1; }
