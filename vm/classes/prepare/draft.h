#pragma once

#include "engine/exceptions.h"
#include "storage.h"
#include "support/basics.h"

// A structure that a thread builds for a class. It is freed unless the thread is the first to publish one.
template <typename T>
class Draft : NonCopyable {
public:
    Draft(ExecEnv* ee, const ClassBlock* clazz) : ee_(ee), clazz_(clazz) {}
    ~Draft() { clFreeForClass(ee_, clazz_, block_); }

    // The memory is zeroed.
    [[nodiscard]] bool allocate(uint64_t size, const char* outOfMemoryMessage) {
        block_ = static_cast<T*>(clAllocForClass(ee_, clazz_, size));
        if (!block_) xeSignalOutOfMemory(ee_, outOfMemoryMessage);
        return block_ != nullptr;
    }

    T* get() const { return block_; }
    T* operator->() const { return block_; }

    // Stores `structure`, which lies in the block, unless `word` is set already.
    template <typename Structure>
    bool publish(Structure*& word, Structure* structure) {
        Structure* none = nullptr;
        if (!__atomic_compare_exchange_n(&word, &none, structure, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST))
            return false;
        block_ = nullptr;
        return true;
    }

    void publish(T*& word) { publish(word, block_); }

private:
    ExecEnv* const ee_;
    const ClassBlock* const clazz_;
    T* block_ = nullptr;
};
