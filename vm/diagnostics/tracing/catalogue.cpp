// The machine's own trace component: its active bytes, and the engine's description of every point in the lists.

#include <array>

#include "trace/class_parser.h"
#include "trace/classes.h"
#include "trace/core.h"
#include "trace/diagnostics.h"
#include "trace/engine.h"
#include "trace/interpreter.h"
#include "trace/jni.h"
#include "trace/locks.h"
#include "trace/method_trace.h"
#include "trace/profiling.h"
#include "trace/storage.h"
#include "trace/text.h"
#include "trace/threads.h"

namespace {

// Builds a table at compile time that describes the machine's trace points, and offers it together
// with their active bytes through jvmTraceComponent. Macros expand the lists of the trace headers
// into calls of describe, which looks up the component's name here by the number in the point's
// id; the order of the names therefore matters. findMisnumberedPoint walks the finished table, so
// that a clash between two lists stops the build.
constexpr const char* kComponentNames[] = {"dg", "st", "lk", "xe", "xm", "ci", "cl", "dc", "", "", "", "", "", "", "", "", "mt"};

// A point's number is its id without the low 8 bits, so the component lies above the low 14 bits
// of the number. The id 0x04000000 gives 16, the place of "mt".
constexpr uint32_t componentOf(TracePointId id) { return id >> 22; }

template <size_t Size>
constexpr void copyText(char (&to)[Size], const char* from) {
    // Stops one short of the array, whose zeroed last byte remains as the terminator; a longer
    // name is cut.
    for (size_t at = 0; at < Size - 1 && from[at]; at++) to[at] = from[at];
}

constexpr TracePointDescription describe(TracePoint point, TracePointKind kind, const char* name) {
    TracePointDescription description{point.id, static_cast<uint16_t>(point.place), kind};
    copyText(description.component, kComponentNames[componentOf(point.id)]);
    copyText(description.name, name);
    return description;
}

// One call gives two descriptions under the same name. The index is not used, so
// DESCRIBE_SPLIT_CALL can pass just one of its two.
#define DESCRIBE_CALL(index, name) \
    describe(tp::name.entry, TracePointKind::Entry, #name), describe(tp::name.exit, TracePointKind::Exit, #name),
#define DESCRIBE_EVENT(index, name) describe(tp::name, TracePointKind::Event, #name),
#define DESCRIBE_SPLIT_CALL(entry, exit, name) DESCRIBE_CALL(entry, name)
#define DESCRIBE(LIST) LIST(DESCRIBE_CALL, DESCRIBE_EVENT)

// clang-format off
constexpr TracePointDescription kPoints[] = {
    DESCRIBE(DG_TRACE_POINTS)
    DESCRIBE(ST_TRACE_POINTS)
    DESCRIBE(LK_TRACE_POINTS)
    DESCRIBE(XE_TRACE_POINTS)
    DESCRIBE(MMI_TRACE_POINTS)
    DESCRIBE(XM_TRACE_POINTS)
    DESCRIBE(CI_TRACE_POINTS)
    DESCRIBE(JNI_TRACE_POINTS)
    DESCRIBE(CI_PROFILING_TRACE_POINTS)
    JNI_SPLIT_POINTS(DESCRIBE_SPLIT_CALL)
    CI_PROFILING_SPLIT_POINTS(DESCRIBE_SPLIT_CALL)
    DESCRIBE(CL_TRACE_POINTS)
    DESCRIBE(CL_PARSER_TRACE_POINTS)
    DESCRIBE(DC_TRACE_POINTS)
    DESCRIBE(MT_TRACE_POINTS)
};
// clang-format on

// Answers the number of a point that is taken twice or lies beyond its component's share, or -1.
constexpr int64_t findMisnumberedPoint() {
    std::array<bool, kTracePointCount> taken{};
    for (const TracePointDescription& point : kPoints) {
        // A component's share ends where that of the next begins.
        uint32_t end = firstActiveByte(static_cast<TraceComponent>(componentOf(point.id) + 1));
        if (point.place >= end || taken[point.place]) return point.id >> 8;
        taken[point.place] = true;
    }
    return -1;
}
static_assert(findMisnumberedPoint() == -1);

constexpr TraceCatalogue kCatalogue = {kPoints, std::size(kPoints)};

}  // namespace

TraceActiveByte traceActiveBytes[kTracePointCount];

constinit TraceComponentInfo jvmTraceComponent = {
    .name = "JVM", .catalogue = &kCatalogue, .pointCount = kTracePointCount, .active = traceActiveBytes};
