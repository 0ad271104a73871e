// Signal chaining, libsigchn.so. It remembers the handlers that the process had before the machine came, so that a
// program which embeds the machine still gets its signals. Signal numbers are the system's.
#pragma once

#include <signal.h>

#pragma GCC visibility push(default)
extern "C" {
// sigaction, which also remembers the displaced action unless that has the same handler as the new one.
int sigchnInstall(int signal, const struct sigaction* action, struct sigaction* displaced);

// Calls the remembered handler. The default action and "ignore" do nothing. Safe in a signal handler.
void sigchnChain(int signal, siginfo_t* info, void* context);
}
#pragma GCC visibility pop
