// What the dumps need of the platform: the local time and a pause without the C library's locks, and standard output
// without stdio. A dump may run while another thread, stopped or crashed, holds any of those locks.
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>

#include "core/print.h"
#include "dumps.h"
#include "platform/host.h"

namespace {

long localOffsetSeconds;  // learnt while nothing is stopped

// Days since 1970 to the proleptic Gregorian calendar.
LocalTime civilTimeOf(int64_t seconds) {
    int64_t days = seconds / 86400;
    int64_t rest = seconds % 86400;
    if (rest < 0) {
        rest += 86400;
        days--;
    }
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t dayOfEra = days - era * 146097;
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
    const int month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    return {static_cast<int>(yearOfEra + era * 400 + (month <= 2)), month,
            static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1), static_cast<int>(rest / 3600),
            static_cast<int>(rest / 60 % 60), static_cast<int>(rest % 60)};
}

}  // namespace

void dgLearnLocalTime() {
    const time_t now = time(nullptr);
    struct tm local;
    localOffsetSeconds = localtime_r(&now, &local) ? local.tm_gmtoff : 0;
}

LocalTime dgLocalTime() { return civilTimeOf(time(nullptr) + localOffsetSeconds); }

void dgFormatLocalTime(char* buffer, size_t size, const char* prefix, const LocalTime& time) {
    jio_snprintf(buffer, size, "%s%04d/%02d/%02d at %02d:%02d:%02d", prefix, time.year, time.month, time.day, time.hour,
                 time.minute, time.second);
}

void dgSleepMillis(int milliseconds) {
    struct timespec rest = {milliseconds / 1000, milliseconds % 1000 * 1000000L};
    while (nanosleep(&rest, &rest) != 0 && errno == EINTR) {
    }
}

void dgWriteOutput(const char* format, ...) {
    char text[256];
    va_list values;
    va_start(values, format);
    const int length = jio_vsnprintf(text, sizeof(text), format, values);
    va_end(values);
    const int callersError = errno;
    for (const char* next = text; length > 0 && next < text + length;) {
        const ssize_t written = write(STDOUT_FILENO, next, text + length - next);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) break;
        next += written;
    }
    errno = callersError;
}

int dgCreateDumpFile(const char* name) { return sysOpen(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666); }
