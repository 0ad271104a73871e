// Diagnostics' own section of the text dump: the trace settings and the state of the dumps.
//
// The trace engine keeps its listeners to itself, and nothing here sets limits on the trace files, so the section has
// no lines for either.
#include <cstring>

#include "diagnostics_state.h"
#include "dumps.h"
#include "instance.h"
#include "ras/ras.h"
#include "support/ordering.h"

namespace {

// The names are stored one after another, each terminated.
void writeApplicationNames(ExecEnv* ee, DumpLineWriter write) {
    const char* name = dgData.applicationNames;
    if (!name || dgData.applicationCount <= 0) return;
    write(ee, "2DGTRCAPPLTRC", "  Application trace enabled\n");
    for (int32_t index = 0; index < dgData.applicationCount; index++) {
        write(ee, "3DGTRCAPPLID", "    Application name: %s\n", name);
        name += std::strlen(name) + 1;
    }
}

void writeIfSet(ExecEnv* ee, DumpLineWriter write, const char* tag, const char* format, const char* value) {
    if (value && *value) write(ee, tag, format, value);
}

void writeTraceSettings(ExecEnv* ee, DumpLineWriter write) {
    const TraceKeywords& keywords = dgData.keywords;
    if (dgData.traceActivated) write(ee, "2DGTRCACTIVATE", "  Trace activated\n");
    if (dgData.traceSuspendFlags) write(ee, "2DGTRCSUSPEND", "  Trace suspend flags:0x%08.8X\n", dgData.traceSuspendFlags);
    if (keywords.initialization) write(ee, "2DGTRCJVMINIT", "  Initialization traced\n");
    write(ee, "2DGTRCTYPE", "  Trace: %sternal\n", keywords.external ? "Ex" : "In");
    writeIfSet(ee, write, "2DGTRCFILE", "  Filename: %s\n", keywords.output);
    if (dgData.lostTraceRecords) write(ee, "2DGTRCLOST", "  Number of lost trace records: %d\n", dgData.lostTraceRecords);
    writeIfSet(ee, write, "2DGTRCPROPS", "  Property filename: %s\n", keywords.properties);
    write(ee, "2DGTRCBUFFERS", "  Buffer specification: %s\n", keywords.buffers ? keywords.buffers : "8k");
    uint32_t allocated = 0;
    uint32_t inUse = 0;
    if (!dgDumpIsBounded && ztInterface.server) ztServer().countBuffers(ztCurrentThread(), &allocated, &inUse);
    write(ee, "2DGTRCBUFALLOC", "  Buffers allocated: %d\n", allocated);
    write(ee, "2DGTRCBUFUSED", "  Buffers in use:    %d\n", inUse);
    writeIfSet(ee, write, "2DGTRCEXCEPTFN", "  Exception filename: %s\n", keywords.exceptionOutput);
    writeIfSet(ee, write, "2DGTRCSTATEFN", "  State filename: %s\n", keywords.stateOutput);
    writeApplicationNames(ee, write);
    writeIfSet(ee, write, "2DGTRCMETHODS", "  Method trace specification: %s\n", keywords.methods);
}

// The dump stopped the world under the trace lock, so the list is not halfway through a change; on the way to a fatal
// signal's end it may be, and then the section's fault guard keeps a broken link from going further.
void writeDumpExits(ExecEnv* ee, DumpLineWriter write) {
    if (loadAcquire(dgData.pluginInControl)) write(ee, "1DGRASPLUGINACT", "RAS plug-in is in control\n");
    if (!dgData.dumpExits) return;
    write(ee, "1DGDMPEXIT", "Dump exit routines:\n");
    for (const DumpExitRecord* record = dgData.dumpExits; record; record = record->next) {
        write(ee, "2DGTRCLISTENR", "  Exit: 0x%p\n", reinterpret_cast<void*>(record->exit));
    }
}

}  // namespace

void dgWriteDgSection(int detail, int, void*, void*, DumpLineWriter write, const char*, ExecEnv* ee) {
    if (detail < 0) return;
    write(ee, "1DGTRCENABLED", "Trace enabled: %s\n", dgData.traceEnabled ? "Yes" : "No");
    if (dgData.traceEnabled) writeTraceSettings(ee, write);
    writeDumpExits(ee, write);
    write(ee, "1DGJDUMPBUFF", "Javadump buffer size (allocated): %d\n", dgData.dumpBufferCapacity);
}
