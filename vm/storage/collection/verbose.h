// Verbose output of the collector.
#pragma once

#include <cstdio>

#include "heaps/free_lists.h"

namespace st {

struct VerboseGC {
    bool on;  // lines are wanted, for the stream or for the trace
    bool concurrentOn;
};
inline constinit VerboseGC verboseGC{};

// ---- The channel (verbose_channel.cpp) ----

// Does nothing unless verbose output is on. While the world is stopped the text is held back.
[[gnu::format(printf, 1, 2)]] void stVerboseGCPrintf(const char* format, ...);
// For lines that are wanted whether or not verbose output is on.
[[gnu::format(printf, 1, 2)]] void printToVerboseStream(const char* format, ...);
void writeHeldBackLines();

// Like vsnprintf, with the machine's "%p"; safe while the world is stopped.
void formatLine(char* buffer, size_t size, const char* format, va_list arguments);

// Takes storage's own copy of the verbose options, then answers 0, or -6 after the message, when -Xverbosegclog asks
// for a rotation that cannot be.
int stCheckVerboseGCLog();
// These open and close files, so the threads must be running.
void stApplyVerboseGCSettings();
void rotateVerboseLogIfDue();

// ---- Reports (verbose_reports.cpp) ----

// Before the world is stopped.
void noteCollectionStart();
void stVerboseGCCycle(HeapKind kind, uint32_t stopMillis, uint32_t startMillis);

void stVerboseAFStart(uint32_t request);
void stVerboseAFAction(FailureAction action);
void stVerboseAFEnd();

}  // namespace st
