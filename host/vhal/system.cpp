// The system table: clocks, facts and error texts, with the signal operations of signals.cpp.
#ifndef _WIN32
#include <sched.h>
#include <sys/sysinfo.h>
#endif

#include <algorithm>
#include <cstring>

#include "dumps.h"
#include "monitor.h"
#include "signals.h"
#include "suspension.h"
#include "tables.h"

namespace host {
namespace {

#ifdef _WIN32
const SysInfo* sysGetSysInfo() {
    static SysInfo info;
    if (info.threadModel == nullptr) {
        SYSTEM_INFO system{};
        GetNativeSystemInfo(&system);
        info = {"native threads", system.dwNumberOfProcessors > 1};
    }
    return &info;
}

// The system's error when there is one, else the C runtime's.
int sysGetLastErrorString(char* buffer, int size) {
    if (size <= 0) return 0;
    buffer[0] = '\0';
    if (const DWORD error = GetLastError(); error != 0) {
        DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
                                      buffer, size, nullptr);
        while (length > 0 && (buffer[length - 1] == '\n' || buffer[length - 1] == '\r')) buffer[--length] = '\0';
        if (length > 0) return static_cast<int>(length);
    }
    if (errno == 0) return 0;
    const char* description = strerror(errno);
    const size_t length = std::min<size_t>(strlen(description), size - 1);
    memcpy(buffer, description, length);
    buffer[length] = '\0';
    return static_cast<int>(length);
}

// The system counts in 100-nanosecond steps from 1601.
int64_t sysTimeMillis() {
    constexpr int64_t kTicksPerMilli = 10'000;
    constexpr int64_t kMillisFrom1601To1970 = 11'644'473'600'000;
    FILETIME now;
    GetSystemTimePreciseAsFileTime(&now);
    const int64_t ticks = int64_t{now.dwHighDateTime} << 32 | now.dwLowDateTime;
    return ticks / kTicksPerMilli - kMillisFrom1601To1970;
}
#else
// The affinity can be widened at any time, so it is the processors that exist that count. Only where the affinity
// leaves that open is the slower question asked.
const SysInfo* sysGetSysInfo() {
    static SysInfo info;
    if (info.threadModel == nullptr) {
        cpu_set_t affinity;
        const bool severalInUse = sched_getaffinity(0, sizeof affinity, &affinity) != 0 || CPU_COUNT(&affinity) > 1;
        info = {"native threads", severalInUse || get_nprocs_conf() != 1};
    }
    return &info;
}

int sysGetLastErrorString(char* buffer, int size) {
    const int error = errno;
    if (size <= 0) return 0;
    const char* description = error != 0 ? strerrordesc_np(error) : "";
    if (description == nullptr) description = "Unknown error";
    const size_t length = std::min<size_t>(strlen(description), size - 1);
    memcpy(buffer, description, length);
    buffer[length] = '\0';
    return static_cast<int>(length);
}

int64_t sysTimeMillis() {
    // The C library's own time_t ends in 2038.
    struct {
        int64_t seconds;
        int64_t nanoseconds;
    } now{};
    if (const int64_t narrow = readClock(CLOCK_REALTIME); narrow > 0) return narrow / kNanosPerMilli;
    syscall(SYS_clock_gettime64, CLOCK_REALTIME, &now);
    return now.seconds * 1000 + now.nanoseconds / kNanosPerMilli;
}
#endif

}  // namespace

HpiSystemTable systemTable = {
    .sysGetSysInfo = sysGetSysInfo,
    .sysGetMilliTicks = [] { return static_cast<int32_t>(readClock(CLOCK_MONOTONIC) / kNanosPerMilli); },
    .sysTimeMillis = sysTimeMillis,
    .sysSignal = sysSignal,
    .sysSignalRaise = sysSignalRaise,
    .sysSignalNotify = sysSignalNotify,
    .sysSignalWait = sysSignalWait,
    // Daemon threads go on using the host until the process ends, so there is nothing to take down.
    .sysShutdown = sysShutdown,
    .sysSignalChain = sysSignalChain,
    .sysSetContentionCallbacks = sysSetContentionCallbacks,
    .sysGetLastErrorString = sysGetLastErrorString,
    .sysSetTracing = [](int) {},  // the host has no trace points
    .sysSetMonitorTiming = sysSetMonitorTiming,
    .sysSetMonitorCounting = sysSetMonitorCounting,
    .sysHighResolutionTime = [] { return readClock(CLOCK_MONOTONIC); },
    .sysDump = sysDump,
    .sysDumpFileName = sysDumpFileName,
};

}  // namespace host
