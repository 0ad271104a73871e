// The busiest operations exist twice, with and without trace points. The "highuse" keyword chooses between them.

#include "ci/jni_env.h"
#include "dg_data.h"
#include "instance.h"
#include "trace/dg.h"

namespace {

// Parses a list of component names and switches each named component's tracing on, or off after a
// "!". One parser serves two uses: dgCheckHighUse visits without changing anything and so only
// validates, while dgInitHighUse applies the stored keyword. The latter returns JNI_OK whatever
// the list holds, so errors have to be noticed through the check.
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

// Calls `visit(component, on)` for each switch that the list selects.
template <typename Visitor>
int forEachSelected(const char* list, Visitor visit) {
    return dgForEachField(list, [&](std::string_view item) {
        // The item is a view into the list, so the difference is its position. It is taken before
        // the "!" is stripped: a bad "!xx" at the start is reported at 0, not 1.
        const int offset = item.data() - list;
        const bool on = !item.starts_with('!');
        if (!on) item.remove_prefix(1);
        // An empty item means all, so a lone "!" turns every component off.
        const bool all = item.empty() || dgKeywordEquals(item, "all") == 0;

        for (const Switch& component : kSwitches) {
            if (!all && dgKeywordEquals(item, component.name) != 0) continue;
            if (int status = visit(component, on)) return status;
            if (all) continue;
            DG_DEBUG("Highuse component %s %sset", component.name, on ? "" : "re");
            return JNI_OK;
        }
        // A matching name has already returned, so a single name that gets here is unknown.
        if (!all) {
            jio_fprintf(stderr, "JVMDG070: Syntax error encountered at offset %d in:\n%s\n", offset, list);
            return JNI_EINVAL;
        }
        DG_DEBUG("All highuse components %sset", on ? "" : "re");
        return JNI_OK;
    });
}

int dgSetHighUse(ExecEnv* ee, const char* list) {
    return forEachSelected(list, [&](const Switch& component, bool on) { return component.set(ee, on); });
}

}  // namespace

int dgCheckHighUse(const char* list) {
    return forEachSelected(list, [](const Switch&, bool) { return JNI_OK; });
}

int dgInitHighUse(ExecEnv* ee) {
    TRACE_CALL(dgInitHighUse, dgData.keywords.highuse);
    if (dgData.keywords.highuse) dgSetHighUse(ee, dgData.keywords.highuse);
    return JNI_OK;
}
