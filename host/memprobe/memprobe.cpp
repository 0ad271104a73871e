/*
 * Makes chosen host allocations fail. memprobeInit reads a range of allocation numbers from the
 * environment, and memprobeWatch then saves the memory table and puts counting wrappers in four of
 * its slots. A wrapper whose number lies in the range returns null; otherwise it calls the saved
 * entry. memprobeInit must run first, since memprobeWatch leaves the table alone while no range is
 * set.
 */
#include "memprobe.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "hpi.h"
#include "trace_interface.h"

namespace {

unsigned firstFailure = 0;  // 0 while the probe is idle
unsigned lastFailure = 0;
std::atomic<unsigned> allocations;
HpiMemoryTable watched;

TraceComponentInfo traceComponent = {.name = "MEMPROBE"};

// Allocations are also made while the world is stopped, when the standard streams may be locked.
void announceFailure() {
    char line[64];
    const int length = snprintf(line, sizeof line, "memprobe: failing allocation %u\n", firstFailure);
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, line, length);
}

bool nextAllocationFails() {
    // The atomic increment gives concurrent calls different numbers: with fail=3, the calls
    // numbered 1, 2 and 4 pass and 3 fails.
    const unsigned number = ++allocations;
    if (number < firstFailure || number > lastFailure) return false;
    if (number == firstFailure) announceFailure();
    errno = ENOMEM;
    return true;
}

template <auto Entry, typename Result, typename... Arguments>
Result probed(Arguments... arguments) {
    // A failing sysRealloc doesn't reach the real entry, so the caller's old block stays valid.
    return nextAllocationFails() ? nullptr : (watched.*Entry)(arguments...);
}

}  // namespace

void memprobeInit() {
    const char* setting = getenv("KYX_MEMPROBE");
    if (setting == nullptr || *setting == '\0') return;
    if (sscanf(setting, "fail=%u", &firstFailure) == 1) {
        lastFailure = firstFailure;
    } else if (sscanf(setting, "failfrom=%u", &firstFailure) == 1) {
        lastFailure = UINT_MAX;
    } else {
        fprintf(stderr, "memprobe: KYX_MEMPROBE must be fail=N or failfrom=N, not \"%s\"\n", setting);
    }
}

TraceComponentInfo* memprobeTraceInit(const void*) { return &traceComponent; }

void memprobeWatch(HpiMemoryTable* table) {
    // Watching the same table twice would save the wrappers as the originals, and they would call
    // themselves without end.
    if (firstFailure == 0 || watched.sysMalloc != nullptr) return;
    watched = *table;
    table->sysMalloc = probed<&HpiMemoryTable::sysMalloc>;
    table->sysRealloc = probed<&HpiMemoryTable::sysRealloc>;
    table->sysCalloc = probed<&HpiMemoryTable::sysCalloc>;
    table->sysStrdup = probed<&HpiMemoryTable::sysStrdup>;
}
