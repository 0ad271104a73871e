// What the dump options, the dump handler, the text dump and the heap dump share.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/environment.h"
#include "diagnostics/diagnostics.h"

// ---- The options (dump_options.cpp) ----

enum DumpKindNumber : int { kNoDump, kJavaDump, kSystemDump, kQmrDump, kHeapDump, kAllDumps, kDumpKindCount };
enum DumpConditionNumber : int {
    kOnAnySignal,
    kOnDump,
    kOnOutOfMemory,
    kOnError,
    kOnInterrupt,
    kOnException,
    kDumpConditionCount
};

struct DumpKind {
    char name[12];
    uint32_t mask;
};
extern const DumpKind kDumpKinds[kDumpKindCount];

// A counter is 0 for never, -1 for every time, or the number of times left.
struct DumpCondition {
    char name[16];
    int32_t counters[kDumpKindCount];
};

struct DumpOptions {
    static constexpr size_t kTextSize = 256;  // 255 characters and the terminator

    DumpCondition conditions[kDumpConditionCount];
    char tool[kTextSize];
    char abendCode[5];
    char qmrOptions[kTextSize];
    char optionText[kTextSize];  // the upper-cased JAVA_DUMP_OPTS, or the default
    bool debug;
};
extern DumpOptions dumpOptions;

// Applies one option string of the JAVA_DUMP_OPTS grammar to the counters.
void dgParseDumpConditions(const char* text);
// Reads the variables into `dumpOptions`; "%PID" in the tool's text stands for `processId`.
void dgReadDumpOptions(const char* (*getVariable)(EnvironmentVariable variable), int processId);
DumpConditionNumber dgConditionOfSignal(int signal);

// ---- Dumps (javacore.cpp, dg_section.cpp, heapdump.cpp) ----

// Each answers false when it refused the dump and wrote nothing: on a system thread, or as the machine ends.
bool dgGenerateJavacore(ExecEnv* ee, int requester, int signal, void* info, void* context);
bool dgGenerateHeapdump(ExecEnv* ee, int requester, int signal, void* info, void* context);
// The text dump's line writer: the tag in a column of 15, unless the line goes on from the previous call.
void dgJavacoreLine(ExecEnv* ee, const char* tag, const char* format, ...);
DumpSectionWriter dgWriteDgSection;
// One registered section through `writer`; -1 when no section has that number.
int dgWriteOneSection(ExecEnv* ee, uint32_t section, int detail, DumpLineWriter writer);

// The writer that storage's heap dump is given: one field in the portable form, or formatted text.
void dgHeapdumpWrite(ExecEnv* ee, const char* kindOrFormat, ...);

// Set while a dump on the way to a fatal signal's end is written: it waits for no lock that it cannot bound.
extern bool dgDumpIsBounded;

// A text or heap dump is under way from its start to the end of its output, which the process's end would cut off.
// Once shutdown is requested, only the thread that requested it may start one; shutdown waits for those under way.
bool dgBeginDump();  // false: the machine is ending, and no dump is taken
void dgEndDump(ExecEnv* ee);

// A message of a dump on standard error: through the launcher's hook, but past any lock when `bounded`.
[[gnu::format(printf, 2, 3)]] void dgPrintDumpMessage(bool bounded, const char* format, ...);

// ---- The local time, without the C library once the machine runs (dumps_md.cpp) ----

struct LocalTime {
    int year, month, day, hour, minute, second;
};
void dgLearnLocalTime();  // at start-up
void dgSleepMillis(int milliseconds);
// A new file for a dump, written only, as the host's descriptor; -1 when it cannot be made.
int dgCreateDumpFile(const char* name);
// A file for the event log, made if need be and written at its end; -1 when it cannot be opened.
int dgOpenForAppending(const char* name);
LocalTime dgLocalTime();
// "%Y/%m/%d at %H:%M:%S" after the prefix.
void dgFormatLocalTime(char* buffer, size_t size, const char* prefix, const LocalTime& time);
