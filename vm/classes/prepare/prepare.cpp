#include "prepare.h"

#include "instance.h"
#include "trace/class_parser.h"

bool clPrepareClass(ExecEnv* ee, ClassBlock* clazz) {
    TRACE_CALL(clPrepareClass, clazz->name);
    if (vmOptions.verboseClassDetail) jio_fprintf(stderr, "[Preparing %s]\n", clazz->name);
    return clLayoutFields(ee, clazz) && clBuildMethodTable(ee, clazz);
}
