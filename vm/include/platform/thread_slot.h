// A word of each thread's that the interpreter's machine code reads directly.
//
// On Linux it is an initial-exec thread-local variable, at a fixed offset from %gs. On Windows the compiler's
// thread-local variables are reached through a call, so such a word is one of the system's thread slots instead,
// which the thread's own block keeps at %fs:[0xE10 + 4 * index] for the first 64 of them.
#pragma once

#ifdef _WIN32

#include <cstdint>

class ThreadSlotWord {
public:
    ThreadSlotWord();  // takes a slot, or ends the process: the machine cannot run without it
    ThreadSlotWord(const ThreadSlotWord&) = delete;

    // From the base of %fs.
    uintptr_t offset() const { return kFirstSlotOffset + index_ * sizeof(uintptr_t); }

protected:
    uintptr_t read() const {
        uintptr_t value;
        asm volatile("movl %%fs:(%1), %0" : "=r"(value) : "r"(offset()));
        return value;
    }
    void write(uintptr_t value) const { asm volatile("movl %0, %%fs:(%1)" : : "r"(value), "r"(offset()) : "memory"); }

private:
    static constexpr uintptr_t kFirstSlotOffset = 0xE10;
    unsigned index_;
};

template <typename T>
class ThreadSlot : public ThreadSlotWord {
public:
    operator T() const { return reinterpret_cast<T>(read()); }
    T operator->() const { return *this; }
    T operator=(T value) {
        write(reinterpret_cast<uintptr_t>(value));
        return value;
    }
};

#define THREAD_SLOT(type) ThreadSlot<type>
#define THREAD_SLOT_INITIALLY(value)

#else

#define THREAD_SLOT(type) constinit thread_local type
#define THREAD_SLOT_INITIALLY(value) = value

#endif
