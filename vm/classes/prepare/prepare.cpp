#include "prepare.h"

#include "diagnostics/tool_events.h"
#include "instance.h"
#include "trace/class_parser.h"

bool clPrepareClass(ExecEnv* ee, ClassBlock* clazz) {
    TRACE_CALL(clPrepareClass, clazz->name);
    if (vmOptions.verboseClassDetail) jio_fprintf(stderr, "[Preparing %s]\n", clazz->name);
    if (!clLayoutFields(ee, clazz) || !clBuildMethodTable(ee, clazz)) return false;
    if (vmOptions.debugMode) jvmdiPostClassPrepare(ee, clazz);
    return true;
}
