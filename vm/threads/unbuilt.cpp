// What execution management does not have yet: the reset of a reusable machine.
#include "execution_state.h"
#include "fault_md.h"

// No machine can be made resettable, so the rest answer as they do in one that is not.

int xmSetResettableMode(ExecEnv*) { notBuilt("the resettable mode"); }
void xmClearSharedResettable() {}
int xmIsResettable(ExecEnv*) { return 0; }
int xmResetJVM(ExecEnv*) { return 0; }
int xmSetUnresettable(ExecEnv*, uint32_t, const char*) { return 0; }
int xmIsUnresettable(ExecEnv*) { return 0; }
void xmRegisterTidyupClass(ExecEnv*, ClassBlock*) {}
void xmSetUnresettableEvents(ExecEnv*, int mode) { xmData.unresettableEventMode = mode; }
void xmSetResetEvents(ExecEnv*, int on) { xmData.resetEvents = on; }


// A panic has said what there is to say.
void xmReportFatalSignal(int signal, void* info, void* context) {
    if (!loadAcquire(xmData.panicInProgress)) xmWriteFatalSignalLine(signal, info, context);
}
