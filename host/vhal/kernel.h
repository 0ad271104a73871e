// Thin wrappers of the system calls that the rest of the library is built on. All are safe in a signal handler and
// while the world is stopped.
#pragma once

#ifdef _WIN32
#include <windows.h>
#else
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <ctime>

namespace host {

constexpr uintptr_t kPageSize = 4096;
constexpr int64_t kNanosPerMilli = 1'000'000;
constexpr int64_t kNanosPerSecond = 1'000'000'000;

constexpr uintptr_t alignDown(uintptr_t value, uintptr_t unit) { return value & ~(unit - 1); }
constexpr uintptr_t alignUp(uintptr_t value, uintptr_t unit) { return alignDown(value + unit - 1, unit); }

inline uintptr_t addressOf(const void* pointer) { return reinterpret_cast<uintptr_t>(pointer); }
inline void* pointerTo(uintptr_t address) { return reinterpret_cast<void*>(address); }

// Every stop of the world interrupts the system calls of all running threads.
template <typename Call>
auto retryIfInterrupted(Call call) {
    auto result = call();
    while (result == -1 && errno == EINTR) result = call();
    return result;
}

class [[nodiscard]] ErrnoKept {
public:
    ~ErrnoKept() { errno = saved_; }

private:
    int saved_ = errno;
};

inline int64_t readClock(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return now.tv_sec * kNanosPerSecond + now.tv_nsec;
}

using Futex = std::atomic<uint32_t>;

// A moment on the monotonic clock, or never.
class Deadline {
public:
    Deadline() = default;

    // A negative time is never, and so is one of more than thirty years, which the kernel's seconds could not hold.
    explicit Deadline(int64_t milliseconds) {
        constexpr int64_t kLongestWait = int64_t{INT32_MAX / 2} * 1000;
        if (milliseconds < 0 || milliseconds > kLongestWait) return;
        end_ = readClock(CLOCK_MONOTONIC) + milliseconds * kNanosPerMilli;
        finite_ = true;
#ifndef _WIN32
        time_ = {static_cast<time_t>(end_ / kNanosPerSecond), static_cast<long>(end_ % kNanosPerSecond)};
#endif
    }

#ifdef _WIN32
    // What is left, in the whole milliseconds that the system waits for, rounded up. The system waits no longer than
    // about 49 days at a time, so a longer wait is made in parts.
    DWORD remaining() const {
        if (!finite_) return INFINITE;
        constexpr int64_t kLongestSystemWait = INFINITE - 1;
        const int64_t left = end_ - readClock(CLOCK_MONOTONIC);
        if (left <= 0) return 0;
        return static_cast<DWORD>(std::min((left + kNanosPerMilli - 1) / kNanosPerMilli, kLongestSystemWait));
    }

    bool hasPassed() const { return finite_ && end_ <= readClock(CLOCK_MONOTONIC); }
#else
    const timespec* time() const { return finite_ ? &time_ : nullptr; }
#endif

private:
    int64_t end_ = 0;
    bool finite_ = false;
#ifndef _WIN32
    timespec time_{};
#endif
};

#ifdef _WIN32

// Sleeps while the word holds `expected`, and may return early. False once the deadline has passed.
inline bool futexWait(Futex& word, uint32_t expected, const Deadline& deadline = {}) {
    const DWORD error = GetLastError();
    const DWORD milliseconds = deadline.remaining();
    const bool woken = milliseconds != 0 && WaitOnAddress(&word, &expected, sizeof expected, milliseconds);
    const bool inTime = woken || (milliseconds != 0 && (GetLastError() != ERROR_TIMEOUT || !deadline.hasPassed()));
    SetLastError(error);
    return inTime;
}

// The word's memory may already have been freed: at worst somebody wakes early.
inline void futexWake(Futex& word, int threads = INT_MAX) {
    if (threads == 1) {
        WakeByAddressSingle(&word);
    } else {
        WakeByAddressAll(&word);
    }
}

// The system moves no sleeper from one word to another, so the sleeper is woken, and finds the other word itself.
inline void futexRequeue(Futex& from, Futex&) { WakeByAddressSingle(&from); }

#else

// Sleeps while the word holds `expected`, and may return early. False once the deadline has passed.
inline bool futexWait(Futex& word, uint32_t expected, const Deadline& deadline = {}) {
    ErrnoKept errnoKept;
    const long result = syscall(SYS_futex, &word, FUTEX_WAIT_BITSET_PRIVATE, expected, deadline.time(), nullptr,
                                FUTEX_BITSET_MATCH_ANY);
    return result == 0 || errno != ETIMEDOUT;
}

// The word's memory may already have been freed: at worst somebody wakes early.
inline void futexWake(Futex& word, int threads = INT_MAX) {
    ErrnoKept errnoKept;
    syscall(SYS_futex, &word, FUTEX_WAKE_PRIVATE, threads);
}

// Moves the thread that sleeps on `from`, if there is one, to sleep on `to`.
inline void futexRequeue(Futex& from, Futex& to) { syscall(SYS_futex, &from, FUTEX_REQUEUE_PRIVATE, 0, 1, &to); }

#endif

}  // namespace host
