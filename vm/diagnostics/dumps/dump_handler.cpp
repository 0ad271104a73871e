// The dump handler: for each event, the dumps that the options ask for, always in the same order:
//
//     dump exits, user abend, system dump, trace snap, QMR dump, heap dump, the tools' requests, text dump
//
// Each dump runs under a fault guard of its own, so that a fault in one still lets the next be taken.
#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "core/core.h"
#include "core/print.h"
#include "diagnostics/tool_events.h"
#include "diagnostics_state.h"
#include "dumps.h"
#include "instance.h"
#include "platform/host.h"
#include "storage/storage.h"
#include "support/ordering.h"
#include "trace/diagnostics.h"

bool dgDumpIsBounded;

namespace {

// A dump that waits for a lock that the ending thread holds, as a panic may, would otherwise keep the process alive.
constexpr int kDumpWaitMillis = 30000;
uint32_t dumpsUnderWay;
constinit thread_local uint32_t dumpsUnderWayHere;
constinit thread_local bool requestedShutdown;
// Told as each dump ends. It is made at start-up, since the first dump may come in a fatal signal, where the thread
// that the signal interrupted may hold the lock of the C library's heap.
sys_mon_t* dumpEnded;

constexpr int kRequest = 0;  // the signal of a dump that a trigger or a tool asks for

struct Event {
    ExecEnv* ee;
    int signal;
    DumpConditionNumber condition;
    uint32_t actions;
    bool refused = false;  // a text or heap dump that was asked for was not written
};

int32_t& counterOf(const Event& event, DumpKindNumber kind) {
    return dumpOptions.conditions[event.condition].counters[kind];
}

bool counterAllows(const Event& event, DumpKindNumber kind) {
    return counterOf(event, kind) != 0 || event.signal == kRequest;
}

bool wants(const Event& event, DumpKindNumber kind) { return (event.actions & kDumpKinds[kind].mask) != 0; }

uint32_t actionsFor(const Event& event, uint32_t requested) {
    if (event.signal == kRequest) return requested;
    uint32_t actions = 0;
    for (int kind = kJavaDump; kind < kDumpKindCount; kind++) {
        if (dumpOptions.conditions[event.condition].counters[kind] != 0) actions |= kDumpKinds[kind].mask;
    }
    return actions;
}

// A counted dump uses up one of its times, whether it worked or not; a request never does.
void countDown(const Event& event, DumpKindNumber kind) {
    int32_t& counter = counterOf(event, kind);
    if (event.signal != kRequest && counter > 0) counter--;
}

// A dump refused as the machine ends, or on a system thread, is said to be missing; the event then does not count as
// processed.
void noteWritten(Event& event, bool written, const char* kind) {
    if (written) return;
    event.refused = true;
    dgPrintDumpMessage(dgDumpIsBounded, "JVMDG297: Dump Handler did not take the %s for Signal %i.\n", kind,
                       event.signal);
}

// Runs one dump under its guard; a fault gives its message with the fault's number and the signal.
template <typename Action>
void guarded(const Event& event, const char* faultMessage, Action action) {
    const int fault = callCatchingFaults(vmOptions.sigcatchEnabled, action);
    if (fault != 0) dgWriteError(faultMessage, fault, event.signal);
}

void snapTrace(const Event& event) {
    jvm.dg.dgTraceSnap(event.ee);
    if (event.condition >= kOnError) jvm.dg.dgTracePurgeBuffers(event.ee);
}

void recordDump(const Event& event) {
    dgData.lastDumpSignal = event.signal;
    if (dgData.lastDumpTime) dgFormatLocalTime(dgData.lastDumpTime, 30, "", dgLocalTime());
}

void takeSystemDump(const Event& event) {
    if (!wants(event, kSystemDump) || !counterAllows(event, kSystemDump)) return;
    guarded(event, "JVMDG219: Dump Handler Caught Internal Exception %d Processing SYSDUMP for Signal %i.\n",
            [&] { sysDump(event.signal, 2, dumpOptions.tool); });
    countDown(event, kSystemDump);
}

void takeQmrDump(const Event& event) {
    if (!wants(event, kQmrDump) || !counterAllows(event, kQmrDump)) return;
    guarded(event,
            "JVMDG220: Dump Handler Caught Internal Exception %d Processing QMRDUMP for Signal %i - The JVM may now "
            "be in an Unusable State.\n",
            [&] { sysDump(event.signal, 4, dumpOptions.qmrOptions); });
    countDown(event, kQmrDump);
}

void takeHeapDump(Event& event) {
    if (!wants(event, kHeapDump)) return;
    if (counterAllows(event, kHeapDump)) {
        guarded(event, "JVMDG223: Dump Handler Caught Internal Exception %d Processing HEAPDUMP for Signal %i.\n", [&] {
            if (event.condition == kOnDump) {
                dgPrintDumpMessage(false, "JVMDG312: Dump Handler forcing GC for Heap dump...\n");
                jvm.st.stRequestGC(event.ee, GCRequest::Dump);
            }
            if (jvmmiWants(JvmmiEventKind::Heapdump)) {
                jvmmiPostHeapdump(event.ee, "JVMDG273: Heapdump invoked by dgDumpHandler.");
            } else {
                noteWritten(event, dgGenerateHeapdump(event.ee, 0, event.signal, nullptr, nullptr), "HEAPDUMP");
            }
        });
        countDown(event, kHeapDump);
    }
    guarded(event, "JVMDG293: Dump Handler Caught Internal Exception %d Processing HEAPDUMP for Signal %i.\n", [&] {
        if (jvmmiWants(JvmmiEventKind::HeapDumpRequest)) jvmmiPostHeapDumpRequest(event.ee);
    });
}

void takeJavaDump(Event& event, void* info, void* context) {
    if (!wants(event, kJavaDump)) return;
    guarded(event, "JVMDG222: Dump Handler Caught Internal Exception %d Processing jvmpi_dump() for Signal %i.\n", [&] {
        if (jvmpiEventMask != 0 && info == nullptr) jvmpi_dump(event.ee);
    });
    if (!counterAllows(event, kJavaDump)) return;
    guarded(event, "JVMDG221: Dump Handler Caught Internal Exception %d Processing JAVADUMP for Signal %i.\n",
            [&] { noteWritten(event, dgGenerateJavacore(event.ee, 0, event.signal, info, context), "JAVADUMP"); });
    countDown(event, kJavaDump);
}

// "ONDUMP" is said "Dump", "ONANYSIGNAL" "Anysignal".
void printProcessed(const Event& event) {
    if (event.refused) return;
    if (event.signal == kOutOfMemoryDumpSignal) {
        dgPrintDumpMessage(dgDumpIsBounded, "JVMDG274: Dump Handler has Processed OutOfMemory.\n");
        return;
    }
    char name[16];
    const char* full = dumpOptions.conditions[event.condition].name + 2;
    size_t length = 0;
    for (; full[length] != '\0' && length + 1 < sizeof(name); length++) {
        const char letter = full[length];
        name[length] = length > 0 && letter >= 'A' && letter <= 'Z' ? letter - 'A' + 'a' : letter;
    }
    name[length] = '\0';
    dgPrintDumpMessage(dgDumpIsBounded, "JVMDG215: Dump Handler has Processed %s Signal %i.\n", name, event.signal);
}

bool isFatal(int signal) {
    return signal == kSignalSegmentViolation || signal == kSignalIllegalInstruction || signal == kSignalArithmetic
           || signal == kSignalAbort;
}

}  // namespace

void dgPrintDumpMessage(bool bounded, const char* format, ...) {
    char text[512];
    va_list values;
    va_start(values, format);
    jio_vsnprintf(text, sizeof(text), format, values);
    va_end(values);
    if (bounded) {
        dgWriteError("%s", text);
    } else {
        jio_fprintf(stderr, "%s", text);
    }
}

void dgParseDumpOptions(ExecEnv*) {
    if (auto* monitor = dumpEnded ? nullptr : static_cast<sys_mon_t*>(sysCalloc(1, sysMonitorSizeof()))) {
        sysMonitorInit(monitor);
        storeRelease(dumpEnded, monitor);
    }
    const std::pair<EnvironmentVariable, const char*> kLongOnes[] = {{EnvironmentVariable::DumpOptions, "JAVA_DUMP_OPTS"},
                                                                      {EnvironmentVariable::DumpTool, "JAVA_DUMP_TOOL"}};
    for (auto [variable, name] : kLongOnes) {
        const char* value = ciEnvironmentValue(variable);
        if (value && std::strlen(value) >= DumpOptions::kTextSize) {
            jio_fprintf(stderr, "JVMDG296: %s is longer than %d characters; only its first %d are used\n", name,
                        static_cast<int>(DumpOptions::kTextSize - 1), static_cast<int>(DumpOptions::kTextSize - 1));
        }
    }
    dgLearnLocalTime();
    dgReadDumpOptions(ciEnvironmentValue, vhal.vhGetPid());
    if (!dumpOptions.debug) return;
    dgWriteError("ONANYSIGNAL=0; ONDUMP=1; ONOUTOFMEMORY=2; ONERROR=3; ONINTERRUPT=4; ONEXCEPTION=5\n");
    dgWriteError("NODUMPS=0, JAVADUMP=0x01, SYSDUMP=0x02, QMRDUMP=0x04, HEAPDUMP=0x08\n");
    for (int condition = 0; condition < kDumpConditionCount; condition++) {
        dgWriteError("dmpCond : %d\n", condition);
        for (int kind = 0; kind < kDumpKindCount; kind++) {
            dgWriteError("action field for dmpType(%d): %d\n", kind, dumpOptions.conditions[condition].counters[kind]);
        }
    }
}

void dgDumpHandler(ExecEnv* ee, int signal, void* info, void* context, uint32_t requestedActions) {
    if (!jniIsVMCreated()) {
        dgWriteError("JVMDG218: JVM is not fully initialized - will not do dump processing.\n");
        return;
    }
    TRACE_CALL(dgDumpHandler, signal, requestedActions);
    // An allocation that fails while the thread makes the OutOfMemoryError of a failure already dumped is part of
    // that one event.
    if (signal == kOutOfMemoryDumpSignal && ee && ee->outOfMemoryInProgress) return;
    if (jvm.dg.dgRunDumpExits(ee, signal) != 0) return;
    Event event{ee, signal, dgConditionOfSignal(signal), 0};
    event.actions = actionsFor(event, requestedActions);
    const bool hasAbendCode = std::strcmp(dumpOptions.abendCode, "0000") != 0;
    if (event.actions == 0 && !hasAbendCode) return snapTrace(event);

    dgDumpIsBounded = isFatal(signal);
    if (signal == kOutOfMemoryDumpSignal) {
        dgWriteError("JVMDG217: Dump Handler is Processing OutOfMemory - Please Wait.\n");
    } else {
        dgWriteError("JVMDG217: Dump Handler is Processing Signal %d - Please Wait.\n", signal);
    }
    if (hasAbendCode) sysDump(signal, 0, dumpOptions.abendCode);
    recordDump(event);
    takeSystemDump(event);
    snapTrace(event);
    takeQmrDump(event);
    takeHeapDump(event);
    takeJavaDump(event, info, context);
    printProcessed(event);
    dgDumpIsBounded = false;
}

// The count goes up before the request is looked at, and shutdown stores its request before it reads the count, so
// either the dump sees the request or shutdown sees the dump.
bool dgBeginDump() {
    if (!loadAcquire(dumpEnded)) return false;  // start-up had no memory for it
    __atomic_fetch_add(&dumpsUnderWay, 1, __ATOMIC_SEQ_CST);
    if (__atomic_load_n(&dgData.shutdownRequested, __ATOMIC_SEQ_CST) != 0 && !requestedShutdown) {
        __atomic_fetch_sub(&dumpsUnderWay, 1, __ATOMIC_SEQ_CST);
        return false;
    }
    dumpsUnderWayHere++;
    return true;
}

// Shutdown reads the count while it holds the monitor, so this notification cannot fall between its look and its wait.
void dgEndDump(ExecEnv* ee) {
    VM_ASSERT(dumpsUnderWayHere > 0);  // only a dump that began ends
    dumpsUnderWayHere--;
    __atomic_fetch_sub(&dumpsUnderWay, 1, __ATOMIC_SEQ_CST);
    sys_thread_t* self = ee->hostThread();
    sysMonitorEnter(self, dumpEnded);
    sysMonitorNotifyAll(self, dumpEnded);
    sysMonitorExit(self, dumpEnded);
}

// A thread that the machine does not know has no host block to wait with, and looks again every few milliseconds.
void dgAwaitDumps(ExecEnv* ee) {
    requestedShutdown = true;
    auto othersUnderWay = [] { return __atomic_load_n(&dumpsUnderWay, __ATOMIC_SEQ_CST) > dumpsUnderWayHere; };
    if (!ee) {
        constexpr int kStepMillis = 10;
        for (int waited = 0; othersUnderWay() && waited < kDumpWaitMillis; waited += kStepMillis) {
            dgSleepMillis(kStepMillis);
        }
        return;
    }
    if (!othersUnderWay()) return;
    sys_thread_t* self = ee->hostThread();
    const int64_t deadline = sysTimeMillis() + kDumpWaitMillis;
    sysMonitorEnter(self, dumpEnded);
    for (int64_t left = kDumpWaitMillis; othersUnderWay() && left > 0; left = deadline - sysTimeMillis()) {
        sysMonitorWaitFor(self, dumpEnded, left, kSysWakeOnNothingElse);
    }
    sysMonitorExit(self, dumpEnded);
}
