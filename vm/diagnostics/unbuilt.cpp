// What diagnostics does not have yet: method trace, triggers, the event log, the RAS functions and the tool
// interfaces.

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

int dgProcessMethodSpecs(const char*) { return refuse("Method trace"); }
int dgKeepCallStacks() { return refuse("Method trace"); }
int dgParseTrigger(const char*) { return refuse("Triggering on trace points"); }

int dgInitEventOutput(JvmInstance* instance) {
    const char* output;
    int status = dgGetDgProperty(instance, "kyx.jvm.events.output", &output, false);
    return output && *output != '\0' ? refuse("The event log") : status;
}

// ---- `GetEnv` reports these interfaces as unsupported ----

JvmRasInterface* dgGetInterface_1_1(void*) { return nullptr; }
JvmRasInterface* dgGetInterface_1_3(void*) { return nullptr; }

// ---- Only an option or an interface that is refused above leads here ----

int dgMethodTraceInit() { notBuilt("Method trace"); }
void dgSetClassMethodFlags(ExecEnv*, ClassBlock*) { notBuilt("Method trace"); }
void dgTraceMethod(ExecEnv*, MethodBlock*, void*, int) { notBuilt("Method trace"); }
void dgCheckTriggers(ExecEnv*, TracePointId) { notBuilt("Triggering on trace points"); }

// ---- Idle: there is no dump action, trigger, event log or RAS thread for these to act on ----

int dgRunDumpExits(ExecEnv*, int) { return 0; }
void dgCheckThreshold(ExecEnv*, const char*, int, int) {}
void dgPostEvent(ExecEnv*, const char*, int, const char*, int) {}
void dgStartEventWriter(ExecEnv*) {}
void dgWakeEventWriter(ExecEnv*) {}
void rasStartThreads(ExecEnv*) {}


