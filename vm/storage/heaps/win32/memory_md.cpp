/*
 * Asks Windows for total physical memory, giving 0 on failure.
 */
#include <windows.h>

#include "../heaps.h"

uint64_t st::physicalMemoryBytes() {
    MEMORYSTATUSEX status{.dwLength = sizeof(MEMORYSTATUSEX)};
    return GlobalMemoryStatusEx(&status) ? status.ullTotalPhys : 0;
}
