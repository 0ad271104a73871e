// What locking does not have yet.
#include "global_locks.h"

int lkOpenNamedMutexes(ExecEnv*) { notBuilt("global locks between processes"); }

// Idle: no named mutex was ever opened.
int lkGlobalLockTerm(ExecEnv*) { return 0; }
