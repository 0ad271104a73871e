// What the interpreter needs of the processor and the operating system.
#include <cpuid.h>
#include <sys/mman.h>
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
    uint32_t signature, ebx, ecx, edx;
    __cpuid(1, signature, ebx, ecx, edx);
    return static_cast<int>(signature >> 8 & 0xF);
}

// Shared method blocks hold the addresses of invokers, so the machines of a set have the interpreter at one address:
// a master puts it below the shared segment if it can, and its workers where the master has it.
uint8_t* mmiReserveCode(size_t bytes) {
    constexpr int kFlags = MAP_PRIVATE | MAP_ANONYMOUS;
    SharedPropertyArea* area = jvm.sharedPropertyArea;
    void* code = MAP_FAILED;
    if (jvm.mode == InstanceMode::Worker) {
        void* wanted = pointerTo<void>(area->interpreterCode);
        code = mmap(wanted, bytes, PROT_READ | PROT_WRITE, kFlags | MAP_FIXED_NOREPLACE, -1, 0);
        if (code != MAP_FAILED && code != wanted) {
            munmap(code, bytes);
            code = MAP_FAILED;
        }
    } else if (jvm.mode == InstanceMode::Master) {
        const uintptr_t below = alignDown(addressOf(area), kPageSize) - alignUp(bytes, kPageSize);
        code = mmap(pointerTo<void>(below), bytes, PROT_READ | PROT_WRITE, kFlags | MAP_FIXED_NOREPLACE, -1, 0);
        if (code == MAP_FAILED) code = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, kFlags, -1, 0);
        if (code != MAP_FAILED) area->interpreterCode = addressOf(code);
    } else {
        code = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, kFlags, -1, 0);
    }
    return code == MAP_FAILED ? nullptr : static_cast<uint8_t*>(code);
}

bool mmiSealCode(uint8_t* code, size_t bytes) { return mprotect(code, bytes, PROT_READ | PROT_EXEC) == 0; }

intptr_t mmiThreadLocalOffset(const void* variable) {
    return static_cast<const char*>(variable) - static_cast<char*>(__builtin_thread_pointer());
}

int32_t mmiRegisterSignalMd(ExecEnv*, int32_t, void*) { return -1; }
