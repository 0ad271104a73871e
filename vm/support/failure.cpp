// The machine's last resorts: a feature that is not built, and an assertion that failed.
#include "support/basics.h"
#include "threads/exec_env.h"
#include "threads/threads.h"

void notBuilt(const char* feature) {
    xmPanic(eeGetCurrentExecEnv(), kPanicFatal, "%s is not available in this version of the machine", feature);
    __builtin_trap();
}

void assertionFailed(const char* condition, const char* file, int line) {
    xmPanic(eeGetCurrentExecEnv(), kPanicFatal, "%s:%d: assertion failed: %s", file, line, condition);
    __builtin_trap();
}
