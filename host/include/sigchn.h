// Signal chaining, libsigchn.so. It remembers the handlers that the process had before the machine came, so that a
// program which embeds the machine still gets its signals. Signal numbers are the system's.
#pragma once

#include "host_export.h"

#ifdef _WIN32

// On Windows the console's events chain by themselves, so what is remembered are the C runtime's signal handlers.
using SigchnHandler = void (*)(int signal);

extern "C" {
// signal(), which also remembers the displaced handler unless it is the new one.
HOST_EXPORT int sigchnInstall(int signal, SigchnHandler handler, SigchnHandler* displaced);

// Calls the remembered handler. The default action and "ignore" do nothing.
HOST_EXPORT void sigchnChain(int signal, void* info, void* context);
}

#else

#include <signal.h>

extern "C" {
// sigaction, which also remembers the displaced action unless that has the same handler as the new one.
HOST_EXPORT int sigchnInstall(int signal, const struct sigaction* action, struct sigaction* displaced);

// Calls the remembered handler. The default action and "ignore" do nothing. Safe in a signal handler.
HOST_EXPORT void sigchnChain(int signal, siginfo_t* info, void* context);
}

#endif
