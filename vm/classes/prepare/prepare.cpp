#include "prepare.h"

#include "diagnostics/tool_events.h"
#include "instance.h"
#include "trace/class_parser.h"

// The debugger hears of the class while its monitor is still held and before it is marked linked, so that no other
// thread can initialise the class before the agent has heard of it. An agent that looks up a method from the event
// initialises the class on this thread, and so links it again: the class is prepared by then, and a second event
// would begin that again without end.
bool clPrepareClass(ExecEnv* ee, ClassBlock* clazz) {
    TRACE_CALL(clPrepareClass, clazz->name);
    if (vmOptions.verboseClassDetail) jio_fprintf(stderr, "[Preparing %s]\n", clazz->name);
    const bool wasPrepared = clazz->hasState(ClassBlock::kMethodTableBuilt);
    if (!clLayoutFields(ee, clazz) || !clBuildMethodTable(ee, clazz)) return false;
    if (!wasPrepared && vmOptions.debugMode && !ee->exceptionPending) jvmdiPostClassPrepare(ee, clazz);
    return true;
}
