// What data conversion does not have yet.
#include "dc/dc.h"
#include "support/basics.h"

void dcDumpRoutine(int, int, void*, void*, DumpLineWriter, const char*, ExecEnv*) {
    notBuilt("the data-conversion section of a text dump");
}
