// What diagnostics does not have yet: the Java call stack of method trace.

#include "core/print.h"
#include "diagnostics/tool_events.h"
#include "diagnostics_state.h"
#include "engine/exceptions.h"
#include "engine/opcodes.h"
#include "support/basics.h"

// ---- Options that ask for one of these features are refused ----

static int refuse(const char* feature) {
    jio_fprintf(stderr, "%s is not supported by this machine\n", feature);
    return JNI_EINVAL;
}

int dgKeepCallStacks() { return refuse("The Java call stack of method trace"); }

// ---- Only an option or an interface that is refused above leads here ----

