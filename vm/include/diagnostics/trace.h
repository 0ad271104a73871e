// Trace points. One that is off costs a byte test; its arguments are evaluated only when it is on.
//
// Each component lists its points in a header under trace/. A CALL row takes two numbers, for entry and exit, and an
// EVENT row one. Users select points by number, so a list is only ever appended to.
//
//     TRACE_CALL(stAllocArray, type, length);   the entry now, the exit when the scope ends
//     TRACE_ENTRY(name, ...), TRACE_EXIT(name, ...)   the same apart, where the exit carries values
//     TRACE_FUNCTION(name, ...); return traced(result);   like TRACE_CALL, but that exit records the result
//     TRACE(stHeapExpanded, bytes);             an event
//
// The hot operations exist in a plain and a traced build, as `template <bool Traced>`, and use the _IF forms.
// An argument of type `char*` is recorded as text, so it must be terminated or null.
#pragma once

#include <type_traits>

#include "support/basics.h"
#include "trace_interface.h"

enum class TraceComponent : uint32_t { dg, st, lk, xe, xm, ci, cl, dc, methodTrace = 16 };

// How many point numbers each of the machine's components has; their active bytes lie in this order.
// Method trace is component 16; the numbers between belong to nobody.
inline constexpr uint32_t kTracePointCapacity[] = {720, 1700, 200, 900, 400, 2500, 1000, 158, 0, 0, 0, 0, 0, 0, 0, 0, 64};

constexpr uint32_t firstActiveByte(TraceComponent component) {
    uint32_t place = 0;
    for (uint32_t earlier = 0; earlier < static_cast<uint32_t>(component); earlier++) {
        place += kTracePointCapacity[earlier];
    }
    return place;
}

inline constexpr uint32_t kTracePointCount = 7642;
extern TraceActiveByte traceActiveBytes[kTracePointCount] __attribute__((visibility("hidden")));

struct TracePoint {
    TracePointId id;  // without the active byte
    uint32_t place;   // in `traceActiveBytes`

    constexpr TracePoint(TraceComponent component, uint32_t index)
        : id(static_cast<uint32_t>(component) << 22 | index << 8), place(firstActiveByte(component) + index) {}

    bool isOn() const { return __builtin_expect(traceActiveBytes[place] != 0, 0); }
};

struct TracedCall {
    TracePoint entry;
    TracePoint exit;
};

// The machine's own record; its interface word leads to the first slot of the diagnostics facade.
extern TraceComponentInfo jvmTraceComponent __attribute__((visibility("hidden")));

namespace trace {

template <typename T>
constexpr TraceArgument argumentKind() {
    if constexpr (std::is_same_v<T, char*> || std::is_same_v<T, const char*>) {
        return TraceArgument::Text;
    } else if constexpr (std::is_same_v<T, double>) {
        return TraceArgument::Double;
    } else if constexpr (std::is_same_v<T, float>) {
        return TraceArgument::Long;
    } else {
        static_assert(std::is_scalar_v<T>, "a trace point records numbers, addresses and terminated texts");
        return static_cast<TraceArgument>(sizeof(T));
    }
}

template <typename T>
auto asArgument(T value) {
    if constexpr (std::is_enum_v<T>) {
        return static_cast<std::underlying_type_t<T>>(value);
    } else {
        return value;
    }
}

template <typename... Values>
[[gnu::cold, gnu::noinline]] void record(TracePoint point, Values... values) {
    static constexpr char kTemplate[] = {static_cast<char>(argumentKind<Values>())..., 0};
    (*jvmTraceComponent.interface)(nullptr, point.id | traceActiveBytes[point.place],
                                   sizeof...(Values) ? kTemplate : nullptr, asArgument(values)...);
}

template <bool Traced, TracePoint Exit>
struct ExitOfScope : NonCopyable {
    [[gnu::always_inline]] ~ExitOfScope() {
        if (Traced && Exit.isOn()) record(Exit);
    }
};

template <TracePoint Exit>
class ExitWithResult : NonCopyable {
public:
    [[gnu::always_inline]] ~ExitWithResult() {
        if (!recorded_ && Exit.isOn()) record(Exit);
    }

    template <typename Result>
    [[gnu::always_inline]] Result operator()(Result result) {
        recorded_ = true;
        if (Exit.isOn()) record(Exit, result);
        return result;
    }

private:
    bool recorded_ = false;
};

}  // namespace trace

// `point` is any constant TracePoint; the other forms take the name of a row.
#define TRACE_AT(traced, point, ...)                                                  \
    do {                                                                              \
        if (constexpr TracePoint tracePoint = point; (traced) && tracePoint.isOn()) { \
            trace::record(tracePoint __VA_OPT__(, ) __VA_ARGS__);                     \
        }                                                                             \
    } while (false)

#define TRACE_IF(traced, name, ...) TRACE_AT(traced, tp::name, __VA_ARGS__)
#define TRACE_ENTRY_IF(traced, name, ...) TRACE_AT(traced, tp::name.entry, __VA_ARGS__)
#define TRACE_EXIT_IF(traced, name, ...) TRACE_AT(traced, tp::name.exit, __VA_ARGS__)
#define TRACE_CALL_IF(traced, name, ...)       \
    TRACE_ENTRY_IF(traced, name, __VA_ARGS__); \
    trace::ExitOfScope<traced, tp::name.exit> traceExitOf##name

#define TRACE(name, ...) TRACE_IF(true, name, __VA_ARGS__)
#define TRACE_ENTRY(name, ...) TRACE_ENTRY_IF(true, name, __VA_ARGS__)
#define TRACE_EXIT(name, ...) TRACE_EXIT_IF(true, name, __VA_ARGS__)
#define TRACE_CALL(name, ...) TRACE_CALL_IF(true, name, __VA_ARGS__)

#define TRACE_FUNCTION(name, ...)   \
    TRACE_ENTRY(name, __VA_ARGS__); \
    trace::ExitWithResult<tp::name.exit> traced

#define DECLARE_TRACED_CALL(index, name) \
    inline constexpr TracedCall name{{kComponent, index}, {kComponent, (index) + 1}};
#define DECLARE_TRACE_EVENT(index, name) inline constexpr TracePoint name{kComponent, index};

// Turns a component's list into the constants `tp::name`.
#define DECLARE_TRACE_POINTS(component, LIST)                                   \
    namespace tp {                                                              \
    inline namespace LIST##_NAMES {                                             \
        inline constexpr TraceComponent kComponent = TraceComponent::component; \
        LIST(DECLARE_TRACED_CALL, DECLARE_TRACE_EVENT)                          \
    }                                                                           \
    }
