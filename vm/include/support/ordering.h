// Memory ordering for plain fields of the fixed records.
//
// The collector stops a thread at any instruction and then reads its stack, its registers and the structures that it
// was changing. The processor keeps stores in order; these keep the compiler from reordering or dropping them.
#pragma once

#include <type_traits>

inline void compilerBarrier() { asm volatile("" ::: "memory"); }

// Keeps `reference` itself in a register or stack slot up to this point. Only a word equal to a reference, or to the
// address of its data, holds an object alive and in place, so code that works on an element address ends with this.
inline void keepAlive(const void* reference) { asm volatile("" : : "g"(reference) : "memory"); }

// The opposite, for a thread that is about to collect or to wait for long. References that it has long let go of live
// on in the gaps of the frames that it will now build, and in the vector registers, which a signal saves on the stack.
[[gnu::noinline]] inline void wipeDeadStack() {
    char dead[6 * 1024] = {};
    keepAlive(dead);
    asm volatile(".irp n, 0, 1, 2, 3, 4, 5, 6, 7\n\tpxor %%xmm\\n, %%xmm\\n\n\t.endr"
                 :
                 :
                 : "xmm0", "xmm1", "xmm2", "xmm3", "xmm4", "xmm5", "xmm6", "xmm7");
}

// Orders earlier stores before later loads, the one reordering that the processor makes.
inline void fullFence() { asm volatile("lock; orl $0, (%%esp)" ::: "memory", "cc"); }

template <typename T>
T loadRelaxed(const T& word) {
    return __atomic_load_n(&word, __ATOMIC_RELAXED);
}

template <typename T>
void storeRelaxed(T& word, std::type_identity_t<T> value) {
    __atomic_store_n(&word, value, __ATOMIC_RELAXED);
}

template <typename T>
T loadAcquire(const T& word) {
    return __atomic_load_n(&word, __ATOMIC_ACQUIRE);
}

// Publishes a value: whoever sees it also sees everything stored before.
template <typename T>
void storeRelease(T& word, std::type_identity_t<T> value) {
    __atomic_store_n(&word, value, __ATOMIC_RELEASE);
}
