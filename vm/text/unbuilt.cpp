// What data conversion does not have yet.
#include "support/basics.h"
#include "text/text.h"

void dcDumpRoutine(int, int, void*, void*, DumpLineWriter, const char*, ExecEnv*) {
    notBuilt("the data-conversion section of a text dump");
}
