// Printing to streams, through the launcher's hook if there is one.
#include "creation.h"
#include "operating_system.h"

bool jioLockReady = false;

namespace {

constexpr size_t kLineSize = 1024;

// The format with every "%p" turned into one that prints eight upper-case hex digits. One that has no "%p", or that
// would not fit into the buffer, is used as it is.
const char* withPlainAddresses(const char* format, char (&buffer)[kLineSize]) {
    size_t length = 0;
    auto append = [&](std::string_view text) {
        if (length + text.size() < kLineSize) memcpy(buffer + length, text.data(), text.size());
        length += text.size();
    };
    const char* copied = format;
    for (const char* next = format; (next = strchr(next, '%'));) {
        size_t flags = strspn(++next, "-0123456789");
        next += flags;
        if (*next == 'p') {
            append({copied, next});
            append(flags == 0 ? "08X" : ".8X");
            copied = next + 1;
        }
        if (*next) next++;
    }
    if (copied == format) return format;
    append({copied, strlen(copied) + 1});
    return length < kLineSize ? buffer : format;
}

int printThrough(PrintHook hook, FILE* stream, const char* format, va_list arguments) {
    if (hook) return hook(stream, format, arguments);
    int count = vfprintf(stream, format, arguments);
    fflush(stream);
    return count;
}

// A stopped thread may hold the IO lock, the stream's lock or any lock that a hook takes.
int printInStoppedWorld(FILE* stream, const char* format, va_list arguments) {
    char line[kLineSize];
    int count = vsnprintf(line, sizeof(line), format, arguments);
    if (count > 0) ci::writeUnbuffered(stream, line);
    return count;
}

}  // namespace

int jio_vfprintf(FILE* stream, const char* format, va_list arguments) {
    char rewritten[kLineSize];
    format = withPlainAddresses(format, rewritten);
    ExecEnv* ee = eeGetCurrentExecEnv();
    if (!jioLockReady || !ee) return printThrough(vmOptions.printHook, stream, format, arguments);
    if (jvm.xm.xmAllThreadsSuspended(ee)) return printInStoppedWorld(stream, format, arguments);
    SystemLock lock(ee, systemMonitors.io);
    return printThrough(jvm.xm.xmGetPrintHook(ee), stream, format, arguments);
}

#define PRINT_ARGUMENTS_TO(stream)                        \
    va_list arguments;                                    \
    va_start(arguments, format);                          \
    ScopeExit endArguments([&] { va_end(arguments); }); \
    return jio_vfprintf(stream, format, arguments)

int jio_fprintf(FILE* stream, const char* format, ...) { PRINT_ARGUMENTS_TO(stream); }

int jio_printf(const char* format, ...) { PRINT_ARGUMENTS_TO(stdout); }

int ci::printError(const char* format, ...) { PRINT_ARGUMENTS_TO(stderr); }

int ci::printVerbose(const char* format, ...) {
    if (!verbose) return 0;
    PRINT_ARGUMENTS_TO(stderr);
}
