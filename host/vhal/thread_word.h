// A word of each thread's that the fault handlers read and write.
//
// On Linux it is an initial-exec thread-local variable. On Windows the compiler's thread-local variables are reached
// through a call that allocates on a thread's first touch, which an exception handler must not do: it may run on a
// thread that the host never saw, or on one that faulted inside the heap or has no stack left. There such a word is
// one of the system's thread slots instead, which every thread starts with as zero and keeps in its own block at
// %fs:[0xE10 + 4 * index] for the first 64 of them.
#pragma once

#ifdef _WIN32

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <type_traits>

namespace host {

template <typename T>
class ThreadWord {
public:
    // Takes a slot, or ends the process: the host cannot sort faults without it.
    ThreadWord() : index_(TlsAlloc()) {
        if (index_ >= kSlotsInThreadBlock) {
            std::fputs("JVM: no thread slot is left for the host\n", stderr);
            ExitProcess(1);
        }
    }
    ThreadWord(const ThreadWord&) = delete;

    operator T() const {
        uintptr_t value;
        asm volatile("movl %%fs:(%1), %0" : "=r"(value) : "r"(offset()));
        if constexpr (std::is_pointer_v<T>) {
            return reinterpret_cast<T>(value);
        } else {
            return static_cast<T>(value);
        }
    }

    T operator=(T value) {
        uintptr_t word;
        if constexpr (std::is_pointer_v<T>) {
            word = reinterpret_cast<uintptr_t>(value);
        } else {
            word = static_cast<uintptr_t>(value);
        }
        asm volatile("movl %0, %%fs:(%1)" : : "r"(word), "r"(offset()) : "memory");
        return value;
    }

private:
    static constexpr DWORD kSlotsInThreadBlock = 64;
    static constexpr uintptr_t kFirstSlotOffset = 0xE10;

    uintptr_t offset() const { return kFirstSlotOffset + index_ * sizeof(uintptr_t); }

    DWORD index_;
};

}  // namespace host

#define HOST_THREAD_WORD(type) ThreadWord<type>

#else

#define HOST_THREAD_WORD(type) constinit thread_local type

#endif
