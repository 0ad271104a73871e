// Scanning the roots of a concurrent cycle (concurrent_roots.cpp).
#pragma once

#include "work_packets.h"

struct JavaStackChunk;

namespace st {

// What the scan of several threads' stacks shares.
struct ScanContext {
    ExecEnv* ee;        // of the scanning thread
    int32_t remaining;  // threads that may still be scanned; -1 for all
    WorkPacketStack* stack;
};

void initConcurrentRoots();
// A visitor of `sysThreadEnumerateOver`: 0 to go on, -1 to stop, or the host's failure.
int concurrentScanThread(sys_thread_t* host, void* scan);
void conScanJavaStack(ExecEnv* ee, ExecEnv* owner, JavaStackChunk* first, WorkPacketStack& stack);
void conScanGlobalRefs(ExecEnv* ee, WorkPacketStack& stack);
void conScanSystemClasses(ExecEnv* ee, WorkPacketStack& stack);
void conScanPrimitiveClasses(ExecEnv* ee, WorkPacketStack& stack);
// 0 when it scanned the caller's stack now, 1 when scanning is not open, 2 when the stack was scanned already.
int conScanOwnStack(ExecEnv* ee, WorkPacketStack& stack);
// With every other thread suspended: scans the stacks that are left; answers the count left over from -1.
int32_t scanAllStacks(ExecEnv* ee, WorkPacketStack& stack);

}  // namespace st
