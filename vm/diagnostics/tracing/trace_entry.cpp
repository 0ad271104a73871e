// What lies between a trace point that is on and the engine: the recursion guard, triggers and suspension.

#include <cerrno>
#include <charconv>
#include <cstring>

#include "core/print.h"
#include "diagnostics/trace.h"
#include "diagnostics_state.h"
#include "support/ordering.h"

namespace {

// Points below this are recorded even while tracing is suspended.
constexpr TracePointId kFirstSuspendablePoint = TracePoint(TraceComponent::dg, 327).id;

// Bounds both a thread's running count and the number accepted from a keyword. The message in
// dgSetInitialSuspendCount spells the value out and has to change with it.
constexpr int32_t kSuspendCountLimit = 99999;

// Either the machine-wide flags or the thread's own count can suspend it. A count of 0 or more
// lets the thread trace; -1 and below stops it.
bool isSuspended(const ExecEnv* ee) { return loadRelaxed(dgData.traceSuspendFlags) != 0 || ee->traceSuspendCount < 0; }

// A point that is reached from inside another, through the engine's calls back into the machine, is dropped.
template <typename Recorder>
void passToEngine(TracePointId id, Recorder record) {
    ExecEnv* ee = dgCurrentThread();
    if (ee->traceGuard) return;
    ee->traceGuard = 1;
    // The engine and the trigger actions may change errno, and the code around a trace point must
    // not notice that it was traced.
    const int callersError = errno;
    // Triggers come before recording, so an action already governs the point that fired it: a
    // resume lets this point be recorded, a suspend can keep it out.
    if (id & kTraceTrigger && !(loadRelaxed(dgData.traceSuspendFlags) & DgData::kHeldForStartup)) dgCheckTriggers(ee, id);
    // The engine and the comparison with kFirstSuspendablePoint need the bare id. An id that held
    // nothing but the trigger bit becomes 0 and is not recorded.
    id &= ~TracePointId{kTraceTrigger};
    if (id != 0) record(ee, id);
    errno = callersError;
    ee->traceGuard = 0;
}

void adjustSuspendCount(int32_t change) {
    int32_t& count = dgCurrentThread()->traceSuspendCount;
    // A step past the limit is ignored, not clamped: at -99999 a further suspend would give
    // -100000 and changes nothing.
    if (count + change >= -kSuspendCountLimit && count + change <= kSuspendCountLimit) count += change;
}

bool parseSuspendCount(const char* text, int32_t& count) {
    // from_chars takes no leading '+', so one is skipped here. In "+-5" it stays, which makes the
    // parse fail. Empty text, trailing characters and overflow fail in the check below.
    if (text[0] == '+' && text[1] != '-') text++;
    const char* end = text + std::strlen(text);
    auto [stop, error] = std::from_chars(text, end, count);
    return error == std::errc{} && stop == end && count >= -kSuspendCountLimit && count <= kSuspendCountLimit;
}

}  // namespace

void dgTraceEntry(TracePointId id, const char* argumentTemplate, va_list values) {
    passToEngine(id, [&](ExecEnv* ee, TracePointId point) {
        if (point >= kFirstSuspendablePoint && isSuspended(ee)) return;
        ztServer().trace(&ee->ztThreadData, point, argumentTemplate, values);
    });
}

void dgTracePoint(void*, TracePointId id, const char* argumentTemplate, ...) {
    va_list values;
    va_start(values, argumentTemplate);
    dgTraceEntry(id, argumentTemplate, values);
    va_end(values);
}

// Unlike dgTraceEntry, this has no exemption for the low points: while tracing is suspended none
// is recorded.
void dgTraceFixed(ExecEnv*, TracePointId id, uint32_t first, uint32_t second) {
    passToEngine(id, [&](ExecEnv* ee, TracePointId point) {
        if (!isSuspended(ee)) ztServer().traceFixed(&ee->ztThreadData, point, first, second);
    });
}

// Goes straight to the engine, without the recursion guard, the triggers or the suspension test.
void dgTraceWithList(ExecEnv*, TracePointId id, const char* argumentTemplate, ...) {
    va_list values;
    va_start(values, argumentTemplate);
    ztServer().traceDirect(ztCurrentThread(), id, argumentTemplate, values);
    va_end(values);
}

void dgSuspendThisThread(ExecEnv*) { adjustSuspendCount(-1); }
void dgResumeThisThread(ExecEnv*) { adjustSuspendCount(+1); }

int32_t dgGetInitialSuspendCount(ExecEnv*) { return dgData.initialSuspendCount; }

int dgSetInitialSuspendCount(const char* value, bool resume) {
    int32_t count;
    if (!parseSuspendCount(value, count)) {
        jio_fprintf(stderr, "%s takes a (single) integer value from -99999 to +99999\n",
                    resume ? "JVMDG258: resumecount" : "JVMDG259: suspendcount");
        return JNI_ERR;
    }
    if (dgData.initialSuspendCount != 0) {
        jio_fprintf(stderr, "JVMDG260: resumecount and suspendcount may not both be set.\n");
        return JNI_ERR;
    }
    // Negative means suspended. resumecount=3 stores -3, and three resumes bring that to 0, where
    // tracing runs. suspendcount=3 stores 2, and the third suspend reaches -1, where it stops.
    dgData.initialSuspendCount = resume ? -count : count - 1;
    return JNI_OK;
}
