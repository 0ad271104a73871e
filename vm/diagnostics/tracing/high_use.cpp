// The busiest operations exist twice, with and without trace points. The "highuse" keyword chooses between them.

#include <optional>

#include "core/jni_env.h"
#include "diagnostics_state.h"
#include "instance.h"
#include "trace/diagnostics.h"

namespace {

int setHostTracing(ExecEnv*, int on) {
    sysSetTracing(on);
    return JNI_OK;
}

constexpr struct Switch {
    const char* name;
    int (*set)(ExecEnv* ee, int on);
} kSwitches[] = {
    {"cl", clSetHighUseVariants}, {"dc", dcSetHighUseVariants}, {"lk", lkSetTracedMonitors},
    {"st", stSetHighUseVariants}, {"jni", jniSetFunctionTable}, {"hpi", setHostTracing},
};

// Each component fills its facade with the plain builds when it starts, so a choice waits here until all have.
std::optional<bool> choices[std::size(kSwitches)];

// Answers whether there is such a component.
bool choose(std::string_view name, bool on) {
    if (name.empty() || dgKeywordEquals(name, "all") == 0) {
        for (std::optional<bool>& choice : choices) choice = on;
        DG_DEBUG("All highuse components %sset", on ? "" : "re");
        return true;
    }
    for (const Switch& component : kSwitches) {
        if (dgKeywordEquals(name, component.name) != 0) continue;
        choices[&component - kSwitches] = on;
        DG_DEBUG("Highuse component %s %sset", component.name, on ? "" : "re");
        return true;
    }
    return false;
}

}  // namespace

int dgSetHighUse(const char* list) {
    return dgForEachField(list, [&](std::string_view item) {
        const bool on = !item.starts_with('!');
        if (choose({item.begin() + (on ? 0 : 1), item.end()}, on)) return JNI_OK;
        jio_fprintf(stderr, "JVMDG070: Syntax error encountered at offset %d in:\n%s\n", item.data() - list, list);
        return JNI_EINVAL;
    });
}

int dgInitHighUse(ExecEnv* ee) {
    TRACE_CALL(dgInitHighUse, dgData.keywords.highuse);
    if (dgData.keywords.highuse) dgSetHighUse(dgData.keywords.highuse);
    for (const Switch& component : kSwitches) {
        const std::optional<bool> on = choices[&component - kSwitches];
        if (on && component.set(ee, *on) != JNI_OK) break;
    }
    return JNI_OK;
}
