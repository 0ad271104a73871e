#include "support/basics.h"
#include "xm/exec_env.h"
#include "xm/xm.h"

void notBuilt(const char* feature) {
    xmPanic(eeGetCurrentExecEnv(), kPanicFatal, "%s is not available in this version of the machine", feature);
    __builtin_trap();
}

void assertionFailed(const char* condition, const char* file, int line) {
    xmPanic(eeGetCurrentExecEnv(), kPanicFatal, "%s:%d: assertion failed: %s", file, line, condition);
    __builtin_trap();
}
