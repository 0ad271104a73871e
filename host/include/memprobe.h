// The debugging allocator, libmemprobe.so. It is idle unless the environment variable KYX_MEMPROBE says
//
//     fail=N       the N-th allocation through the host memory table fails, counting from 1
//     failfrom=N   that one and all later ones fail
//
// The first failure is announced on standard error as "memprobe: failing allocation N", so a run without that line
// made fewer than N allocations.
#pragma once

#include "host_export.h"

struct HpiMemoryTable;
struct TraceComponentInfo;

extern "C" {
// The two entries that the machine finds by name.
HOST_EXPORT void memprobeInit();
HOST_EXPORT TraceComponentInfo* memprobeTraceInit(const void* rasInterface);

// Called by the porting library before it hands its memory table out.
HOST_EXPORT void memprobeWatch(HpiMemoryTable* table);
}
