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
