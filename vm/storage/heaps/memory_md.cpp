/*
 * Multiplies sysconf's page count and page size in 64 bits, answering 0 if the count is
 * unavailable.
 */
#include <unistd.h>

#include "heaps.h"

uint64_t st::physicalMemoryBytes() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    return pages > 0 ? static_cast<uint64_t>(pages) * sysconf(_SC_PAGESIZE) : 0;
}
