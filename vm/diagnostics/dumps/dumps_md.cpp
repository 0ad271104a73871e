// What the dumps need of the platform: the local time and a pause without the C library's locks, and standard output
// without stdio. A dump may run while another thread, stopped or crashed, holds any of those locks.
#include <fcntl.h>
#include <time.h>
#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <cerrno>
#include <cstdarg>

#include "core/print.h"
#include "dumps.h"
#include "platform/host.h"

namespace {

long localOffsetSeconds;  // learnt while nothing is stopped

}  // namespace

#ifdef _WIN32
void dgLearnLocalTime() {
    TIME_ZONE_INFORMATION zone{};
    const DWORD kind = GetTimeZoneInformation(&zone);
    const long bias = zone.Bias + (kind == TIME_ZONE_ID_DAYLIGHT ? zone.DaylightBias : 0);
    localOffsetSeconds = kind == TIME_ZONE_ID_INVALID ? 0 : -bias * 60;
}
#else
void dgLearnLocalTime() {
    const time_t now = time(nullptr);
    struct tm local;
    localOffsetSeconds = localtime_r(&now, &local) ? local.tm_gmtoff : 0;
}
#endif

// gmtime_r takes no lock, unlike localtime_r, which reads the time zone under one.
LocalTime dgLocalTime() {
    const time_t now = time(nullptr) + localOffsetSeconds;
    struct tm fields = {};
    gmtime_r(&now, &fields);
    return {fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday, fields.tm_hour, fields.tm_min, fields.tm_sec};
}

void dgFormatLocalTime(char* buffer, size_t size, const char* prefix, const LocalTime& time) {
    jio_snprintf(buffer, size, "%s%04d/%02d/%02d at %02d:%02d:%02d", prefix, time.year, time.month, time.day, time.hour,
                 time.minute, time.second);
}

// Until a moment on the clock: each collection stops the thread in a signal handler, and a sleep that went on with
// the rest that it had left when interrupted would not count the stops, which may follow each other for long.
void dgSleepMillis(int milliseconds) {
#ifdef _WIN32
    Sleep(milliseconds);
#else
    struct timespec until {};
    clock_gettime(CLOCK_MONOTONIC, &until);
    until.tv_sec += milliseconds / 1000;
    until.tv_nsec += milliseconds % 1000 * 1000000L;
    if (until.tv_nsec >= 1000000000L) {
        until.tv_sec++;
        until.tv_nsec -= 1000000000L;
    }
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
#endif
}

void dgWriteOutput(const char* format, ...) {
    char text[256];
    va_list values;
    va_start(values, format);
    const int length = jio_vsnprintf(text, sizeof(text), format, values);
    va_end(values);
    const int callersError = errno;
    for (const char* next = text; length > 0 && next < text + length;) {
#ifdef _WIN32
        const int written = _write(1, next, static_cast<unsigned>(text + length - next));
#else
        const ssize_t written = write(STDOUT_FILENO, next, text + length - next);
#endif
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) break;
        next += written;
    }
    errno = callersError;
}

int dgCreateDumpFile(const char* name) { return sysOpen(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666); }

int dgOpenForAppending(const char* name) { return sysOpen(name, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666); }
