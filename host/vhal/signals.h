// Signals, under the machine's own numbers.
#pragma once

#include "hpi.h"

namespace host {

SysSignalHandler sysSignal(int signal, SysSignalHandler handler);
void sysSignalRaise(int signal);
int sysSignalNotify(int signal);
int sysSignalWait();
void sysSignalChain(int signal, void* info, void* context);
int vhFindSignal(const char* name);

// Makes a write to a closed pipe an error instead of the end of the process, unless the program has its own ideas.
void surviveBrokenPipes();

}  // namespace host
