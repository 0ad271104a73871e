// Owners for memory that comes from the host. Any allocation can fail, and each failure must reach the caller as an
// error, which is why the machine does not use the standard containers.
#pragma once

#include <cstring>
#include <span>
#include <type_traits>
#include <utility>

#include "platform/host.h"
#include "support/basics.h"

// Owns one block of host memory: a record or an array of plain values. No destructor of T is run.
template <typename T>
class HostPtr {
public:
    HostPtr() = default;
    explicit HostPtr(T* block) : block_(block) {}
    HostPtr(HostPtr&& other) noexcept : block_(other.release()) {}
    HostPtr& operator=(HostPtr&& other) noexcept {
        reset(other.release());
        return *this;
    }
    ~HostPtr() { reset(); }

    // Empty when the host has no memory.
    static HostPtr zeroed(size_t count = 1) {
        return HostPtr(static_cast<T*>(sysCalloc(count ? count : 1, sizeof(T))));
    }

    T* get() const { return block_; }
    T* operator->() const { return block_; }
    T& operator*() const { return *block_; }
    T& operator[](size_t index) const { return block_[index]; }
    explicit operator bool() const { return block_ != nullptr; }

    T* release() { return std::exchange(block_, nullptr); }
    void reset(T* block = nullptr) {
        if (T* old = std::exchange(block_, block)) sysFree(old);
    }

private:
    T* block_ = nullptr;
};

// A growing array of plain values. Growth answers false, and changes nothing, when the host has no memory.
template <typename T>
class HostVector : NonCopyable {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    [[nodiscard]] bool reserve(size_t wanted) {
        if (wanted <= capacity_) return true;
        if (wanted > PTRDIFF_MAX / 2 / sizeof(T)) return false;
        size_t capacity = capacity_ < 8 ? 8 : capacity_ * 2;
        if (capacity < wanted) capacity = wanted;
        void* grown = sysRealloc(items_.get(), capacity * sizeof(T));
        if (!grown) return false;
        items_.release();
        items_.reset(static_cast<T*>(grown));
        capacity_ = capacity;
        return true;
    }

    [[nodiscard]] bool push(T item) {
        if (!reserve(size_ + 1)) return false;
        items_[size_++] = item;
        return true;
    }

    [[nodiscard]] bool append(std::span<const T> more) {
        if (more.empty()) return true;
        if (!reserve(size_ + more.size())) return false;
        std::memcpy(end(), more.data(), more.size_bytes());
        size_ += more.size();
        return true;
    }

    // New items are zero.
    [[nodiscard]] bool resize(size_t size) {
        if (!reserve(size)) return false;
        if (size > size_) std::memset(static_cast<void*>(end()), 0, (size - size_) * sizeof(T));
        size_ = size;
        return true;
    }

    T pop() { return items_[--size_]; }
    void clear() { size_ = 0; }

    // Hands the items over to the caller, who frees them with `sysFree`.
    T* release() {
        size_ = capacity_ = 0;
        return items_.release();
    }

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T* data() const { return items_.get(); }
    T* begin() const { return data(); }
    T* end() const { return data() + size_; }
    T& back() const { return items_[size_ - 1]; }
    T& operator[](size_t index) const {
        VM_ASSERT(index < size_);
        return items_[index];
    }

private:
    HostPtr<T> items_;
    size_t size_ = 0;
    size_t capacity_ = 0;
};
