// What the core will do once the machine writes text dumps.
#include "core/core.h"
#include "support/basics.h"

void ciDumpRoutine(int, int, void*, void*, DumpLineWriter, const char*, ExecEnv*) {
    notBuilt("the core's section of a text dump");
}
