// The few services of the operating system that the engine calls itself, rather than through its client.
#pragma once

#include <cstddef>
#include <cstdint>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/mman.h>
#include <unistd.h>

#include <csignal>
#endif

namespace trx {

#ifdef _WIN32

using ThreadIdentity = DWORD;

inline ThreadIdentity currentThreadIdentity() { return GetCurrentThreadId(); }

inline int processIdentity() { return static_cast<int>(GetCurrentProcessId()); }

inline bool hasThreadEnded(ThreadIdentity thread) {
    HANDLE handle = OpenThread(THREAD_QUERY_LIMITED_INFORMATION, false, thread);
    // A thread that cannot be opened counts as ended, as does one whose exit status cannot be read
    // below.
    if (handle == nullptr) return true;
    DWORD status = 0;
    const bool ended = !GetExitCodeThread(handle, &status) || status != STILL_ACTIVE;
    CloseHandle(handle);
    return ended;
}

inline void* mapZeroedPages(size_t bytes) {
    return VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
}

#else

using ThreadIdentity = pid_t;

inline ThreadIdentity currentThreadIdentity() { return gettid(); }

inline int processIdentity() { return getpid(); }

// Signal 0 delivers nothing; the kernel only checks that the thread exists in this process and may
// be signalled. Any error counts as ended.
inline bool hasThreadEnded(ThreadIdentity thread) { return tgkill(getpid(), thread, 0) != 0; }

// Anonymous mappings start out zeroed, and private ones are not shared with other processes.
inline void* mapZeroedPages(size_t bytes) {
    void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    // mmap reports failure as MAP_FAILED, which is not null, so it is turned into the null that
    // VirtualAlloc gives on Windows.
    return memory == MAP_FAILED ? nullptr : memory;
}

#endif

}  // namespace trx
