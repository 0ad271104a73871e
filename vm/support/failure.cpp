// The machine's last resorts: a feature that is not built, and an assertion that failed. The panic that ends the
// machine belongs to threads, which installs it as the report when creation begins; before that, and in programs
// that run the machine's code without creating a machine, the message goes straight to standard error.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "support/basics.h"
#include "support/ordering.h"

namespace {

FailureReport installedReport = nullptr;

[[noreturn]] void fail(const char* format, ...) {
    char text[256];
    va_list values;
    va_start(values, format);
    std::vsnprintf(text, sizeof text, format, values);
    va_end(values);
    if (const FailureReport report = loadAcquire(installedReport)) report(text);
    std::fprintf(stderr, "\n*** panic: %s\n", text);
    std::abort();
}

}  // namespace

void installFailureReport(FailureReport report) { storeRelease(installedReport, report); }

void notBuilt(const char* feature) { fail("%s is not available in this version of the machine", feature); }

void assertionFailed(const char* condition, const char* file, int line) {
    fail("%s:%d: assertion failed: %s", file, line, condition);
}
