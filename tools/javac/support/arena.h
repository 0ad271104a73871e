// Allocation for objects that live as long as the compiler.
#pragma once

#include <cstddef>
#include <new>
#include <utility>

namespace javac {

void* allocateForever(size_t size, size_t alignment);

// Trees and symbols point at each other freely and are all needed until the last class is written, so none is freed.
template <class T, class... Arguments>
T* make(Arguments&&... arguments) {
    return new (allocateForever(sizeof(T), alignof(T))) T(std::forward<Arguments>(arguments)...);
}

// Gives a variable another value until the end of the scope.
template <class T>
class ScopedValue {
public:
    explicit ScopedValue(T& variable) : variable_(variable), saved_(variable) {}
    template <class Value>
    ScopedValue(T& variable, Value&& value)
        : variable_(variable), saved_(std::exchange(variable, std::forward<Value>(value))) {}
    ScopedValue(const ScopedValue&) = delete;
    ScopedValue& operator=(const ScopedValue&) = delete;
    ~ScopedValue() { variable_ = std::move(saved_); }

private:
    T& variable_;
    T saved_;
};

}  // namespace javac
