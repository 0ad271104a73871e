// What the parts of the interpreter share: the dispatch tables, the per-thread words and the platform's services.
#pragma once

#include "engine/interpreter.h"
#include "platform/thread_slot.h"

// Handlers by opcode, one table for each number of operand words held in registers. Filled once at start-up.
extern const uint8_t* mmiDispatchTos0[kOpcodeCount];
extern const uint8_t* mmiDispatchTos1[kOpcodeCount];
extern const uint8_t* mmiDispatchTos2[kOpcodeCount];

// Under -Xdebug every table entry addresses a single-step prologue of this size, and the handler follows it.
constexpr uint32_t kSingleStepPrologueSize = 38;

// Processors of an earlier family get handlers that build 16-bit operands with byte moves.
constexpr int kFirstWideLoadFamily = 6;

// The thread's newest CatchFrame record; null outside mmiCallJava.
extern THREAD_SLOT(ExceptionRegistrationRecord*) mmiChainHead;

// The floating-point modes that Java code runs under: rounding to nearest with every exception masked, and 53-bit
// significands on the x87. A call from native code loads them, and so does the way back in at a catch clause, since
// the native code that the exception left may have set modes of its own.
struct MmiFpuControlWords {
    uint16_t x87;
    uint32_t sse;
};
const MmiFpuControlWords* mmiGetFpuControlWords();

// The emitted routines that C++ needs to find.
struct MmiEntryPoints {
    void (*callJava)(ExecEnv* ee, uint8_t* stub);
    uint64_t (*callNative)(const void* function, const uint32_t* words, uint32_t wordCount, uint32_t returnKind);
    const uint8_t* throwNullPointer;
    const uint8_t* throwLongDivide;
    const uint8_t* guardPageOverflow;    // raises StackOverflowError for a fault at the address in scratch
    const uint8_t* stackOverflowResume;  // arms the guard page at cacheA again, then enters the catch clause
};
extern MmiEntryPoints mmiEntryPoints;

struct MmiCodeRanges {
    int32_t count;
    CodeRange handlers;
    CodeRange invokers;
    CodeRange nativeStubs;
};
extern MmiCodeRanges mmiCodeRanges;

// Emits the handlers that suit the processor family and the debug flag, and points the tables at them. Without
// forecasting, every handler reaches the next one through its table (see forecasts.h).
bool mmiInitDispatchTables(int cpuFamily, bool forecasting = true);

// Asks `probe` the first time only.
int mmiGetCpuFamilyCached(int (*probe)());

// The platform's part.

// 3, 4, or the family field that the processor reports.
int mmiGetCpuFamily();

// Writable memory for code, or null; once sealed it can be executed but no longer written.
uint8_t* mmiReserveCode(size_t bytes);
bool mmiSealCode(uint8_t* code, size_t bytes);

// Gives the page that holds `address` its guard again; non-zero when it has it.
int32_t mmiRearmGuardPage(const void* address);

// Lets the platform's fault handling repair or raise, in the interpreter's code, the faults that the handlers' own
// tests leave to the processor.
void mmiInstallFaultRepairs();

// The distance from the thread pointer to an initial-exec thread-local variable, which is the same in every thread.
intptr_t mmiThreadLocalOffset(const void* variable);
