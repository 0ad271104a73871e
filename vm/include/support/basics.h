// Small tools that every component uses: assertions, scope guards, address arithmetic and comparing text.
#pragma once

#include <string_view>

#include "types.h"

// Ends the process with a message naming a feature that this machine does not have yet.
[[noreturn]] void notBuilt(const char* feature);

[[noreturn]] void assertionFailed(const char* condition, const char* file, int line);

// How the two failures above end the machine. Threads installs its panic, which does not return; until then they
// write the message to standard error and abort.
using FailureReport = void (*)(const char* text);
void installFailureReport(FailureReport report);

// The debug preset checks the invariants that are written down beside the code; the optimised build only compiles
// them. `kCheckedBuild` lets a check that costs more than an expression run in the debug preset alone.
#ifdef NDEBUG
#define VM_ASSERT(condition) static_cast<void>(sizeof(!(condition)))
inline constexpr bool kCheckedBuild = false;
#else
#define VM_ASSERT(condition) ((condition) ? static_cast<void>(0) : assertionFailed(#condition, __FILE__, __LINE__))
inline constexpr bool kCheckedBuild = true;
#endif

// The base of scope guards and of other objects that are tied to their place.
struct NonCopyable {
    NonCopyable() = default;
    NonCopyable(const NonCopyable&) = delete;
    NonCopyable& operator=(const NonCopyable&) = delete;
};

// Runs an action when the scope is left: `ScopeExit closeFile([&] { sysClose(file); });`
template <typename Action>
class [[nodiscard]] ScopeExit : NonCopyable {
public:
    explicit ScopeExit(Action action) : action_(action) {}
    ~ScopeExit() {
        if (armed_) action_();
    }
    void dismiss() { armed_ = false; }

private:
    Action action_;
    bool armed_ = true;
};

// `alignment` is a power of two.
template <typename Number>
constexpr Number alignDown(Number value, size_t alignment) {
    return value & ~static_cast<Number>(alignment - 1);
}

template <typename Number>
constexpr Number alignUp(Number value, size_t alignment) {
    return alignDown(static_cast<Number>(value + (alignment - 1)), alignment);
}

inline uintptr_t addressOf(const void* pointer) { return reinterpret_cast<uintptr_t>(pointer); }

template <typename T>
T* pointerTo(uintptr_t address) {
    return reinterpret_cast<T*>(address);
}

// Whether two texts are equal when ASCII letters are compared without their case, as keywords and file suffixes are.
constexpr bool equalsIgnoringCase(std::string_view left, std::string_view right) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (left.size() != right.size()) return false;
    for (size_t i = 0; i < left.size(); i++) {
        if (lower(left[i]) != lower(right[i])) return false;
    }
    return true;
}
