// The interpreter's start-up, its shared words and the C++ face of its emitted routines.
#include "interpreter.h"

#include <xmmintrin.h>

#include "core/options.h"
#include "emitter.h"
#include "engine/data_area.h"
#include "engine/native_invokers.h"
#include "raising.h"
#include "trace/interpreter.h"

// An entry is null until mmiInitDispatchTables has emitted the handlers, so no Java code can run
// before that has succeeded.
const uint8_t* mmiDispatchTos0[kOpcodeCount];
const uint8_t* mmiDispatchTos1[kOpcodeCount];
const uint8_t* mmiDispatchTos2[kOpcodeCount];

MmiInvokers mmiInvokers;
MmiEntryPoints mmiEntryPoints;
// The count stands for the three ranges declared after it. mmiGetCodeRanges hands out the address
// of the first one, to be walked as an array, so the ranges must stay adjacent and agree with this
// number.
MmiCodeRanges mmiCodeRanges = {3};
const void* mmiResumeAtHandler;

THREAD_SLOT(ExceptionRegistrationRecord*) mmiChainHead THREAD_SLOT_INITIALLY(nullptr);

namespace {

constexpr MmiFpuControlWords kJavaFpuModes = {.x87 = 0x027F, .sse = _MM_MASK_MASK};

// Nothing is ever mapped below this address, so a fault there is an access through a null reference.
constexpr uintptr_t kNullPageSize = 4096;

// Java code runs rounding to nearest with every floating-point exception masked, whatever its caller had set.
class JavaFloatingPointMode : NonCopyable {
public:
    // Each control word is loaded only where it differs. A caller with the x87 word 0x037F gets
    // 0x027F, while one that already has 0x027F keeps its word and its exception flags.
    JavaFloatingPointMode() : callerSse_(_mm_getcsr()) {
        asm volatile("fnstcw %0" : "=m"(callerX87_));
        if (callerX87_ != kJavaFpuModes.x87) loadX87(kJavaFpuModes.x87);
        if (differsInSse()) _mm_setcsr(kJavaFpuModes.sse);
    }

    // This repeats the constructor's tests on the saved words, so exactly the words that were
    // replaced are put back.
    ~JavaFloatingPointMode() {
        if (callerX87_ != kJavaFpuModes.x87) loadX87(callerX87_);
        if (differsInSse()) _mm_setcsr(callerSse_);
    }

private:
    // The sticky exception flags are no mode and are left out. A caller's 0x1FA0, which is 0x1F80
    // with the inexact flag raised, counts as equal and causes no load.
    bool differsInSse() const { return (callerSse_ & ~_MM_EXCEPT_MASK) != kJavaFpuModes.sse; }

    // An exception flag that is left standing would trap as soon as the new word unmasks it.
    static void loadX87(uint16_t control) { asm volatile("fnclex; fldcw %0" : : "m"(control)); }

    const uint32_t callerSse_;
    uint16_t callerX87_;
};

}  // namespace

const MmiFpuControlWords* mmiGetFpuControlWords() { return &kJavaFpuModes; }

// Zero means that nothing is known yet, so a probe that answers 0 is asked again. After any other
// answer the argument is ignored.
int mmiGetCpuFamilyCached(int (*probe)()) {
    static int family = 0;
    if (family == 0) family = probe();
    return family;
}

// Sealing ends write access, so it comes last, and only if the emitter succeeded.
bool mmiInitDispatchTables(int cpuFamily, bool forecasting) {
    uint8_t* code = mmiReserveCode(mmi::Emitter::kCodeSize);
    if (code == nullptr) return false;
    return mmi::Emitter(code, cpuFamily, vmOptions.debugMode, forecasting).emitInterpreter()
           && mmiSealCode(code, mmi::Emitter::kCodeSize);
}

bool mmiInitInterpreter() {
    TRACE_CALL(mmiInitInterpreter);
    if (!mmiInitDispatchTables(mmiGetCpuFamilyCached(mmiGetCpuFamily))) return false;
    mmiInstallFaultRepairs();
    return true;
}

// The result is read before the destructor of `mode` restores the caller's floating-point modes.
// False means that an exception is still pending in `ee`.
bool mmiCallJava(ExecEnv* ee, uint8_t* stub) {
    JavaFloatingPointMode mode;
    mmiEntryPoints.callJava(ee, stub);
    return !ee->exceptionPending;
}

uint64_t mmiCallNative(const void* function, const uint32_t* words, uint32_t wordCount, uint32_t returnKind) {
    return mmiEntryPoints.callNative(function, words, wordCount, returnKind);
}

// Answers where execution is to go on, or null if the fault is not a null reference in the
// interpreter's code. Address 12, a field at offset 12 of null, qualifies; address 4096 does not.
const void* mmiSortFault(const void* instruction, uintptr_t address) {
    const bool isOurs = mmiClassifyException(MMI_EXC_ACCESS_VIOLATION, static_cast<const uint8_t*>(instruction));
    return isOurs && address < kNullPageSize ? mmiEntryPoints.throwNullPointer : nullptr;
}

const CodeRange* mmiGetCodeRanges(int32_t* count) {
    if (count != nullptr) *count = mmiCodeRanges.count;
    return &mmiCodeRanges.handlers;
}

// One span covers both ranges and whatever lies between them, so the handlers must be placed
// before the invokers. The native stubs are not reported.
void mmiGetInterpreterRange(ExecEnv*, CodeRange* range) {
    *range = {mmiCodeRanges.handlers.start, mmiCodeRanges.invokers.end};
}

void mmiJitLinkNotify(ExecEnv*) { TRACE(mmiJitLinkNotify); }

void mmiSetSehHandler(ExecEnv*, MmiSehHandler handler) { xeData.sehHandler = handler; }

void mmiSetSehHandlerAux(ExecEnv*, void* value) { xeData.sehHandlerAux = value; }

int32_t mmiIsPresent() { return 1; }

// Invokers, the resume address and the history settings are copied as they stand, so they must be
// final by now. The compile hooks are passed as addresses, so that the receiver can fill them in
// later.
void mmiInitJitLink(ExecEnv*, MmiJitLink* link) {
    const MmiInvokers& all = mmiInvokers;
    JitHooks& hooks = xeData.hooks;
    auto entry = [](auto* function) { return reinterpret_cast<const void*>(function); };
    *link = {
        .isPresent = entry(mmiIsPresent),
        .linkNotify = entry(mmiJitLinkNotify),
        .interpreterRange = entry(mmiGetInterpreterRange),
        .catchingInvokers = {all.invokeJavaCatch, all.invokeJavaCatchSync},
        .countingInvokers = {all.countInvokeJava, all.countInvokeJavaSync, all.countInvokeJavaCatch,
                             all.countInvokeJavaCatchSync},
        .unlinkedNativeJit = all.invokeUnlinkedNativeJit,
        .countingNativeInvokers = {all.countInvokeNative, all.countInvokeNativeSync},
        .selectNativeInvoker = entry(mmiSelectNativeInvoker),
        .resumeAtHandler = mmiResumeAtHandler,
        .findHandlerInFrame = entry(mmiFindHandlerInFrame),
        .unused = {},
        .sehHandlers = {entry(mmiSetSehHandler), entry(mmiSetSehHandlerAux)},
        .compileHookAddresses = {&hooks.compileRequest, &hooks.unusedByInterpreter, &hooks.transferFrame,
                                 &hooks.enterMethodUpdate, &hooks.exitMethodUpdate},
        .historyLength = xeData.historyLength,
        .historyShift = xeData.historyShift,
    };
}
