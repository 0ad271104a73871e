/*
 * Installs signal actions and keeps each displaced one in a table indexed by signal number, from
 * which sigchnChain calls the old handler.
 */
#include "sigchn.h"

namespace {

struct sigaction remembered[NSIG];

bool isSignal(int signal) { return signal > 0 && signal < NSIG; }

}  // namespace

int sigchnInstall(int signal, const struct sigaction* action, struct sigaction* displaced) {
    if (!isSignal(signal) || sigaction(signal, action, displaced) != 0) return -1;
    // Reinstalling a handler must not record it as its own predecessor, or chaining from it would
    // recurse.
    if (displaced->sa_handler != action->sa_handler) remembered[signal] = *displaced;
    return 0;
}

void sigchnChain(int signal, siginfo_t* info, void* context) {
    if (!isSignal(signal)) return;
    const struct sigaction& action = remembered[signal];
    if (action.sa_handler == SIG_DFL || action.sa_handler == SIG_IGN) return;
    if ((action.sa_flags & SA_SIGINFO) != 0) {
        action.sa_sigaction(signal, info, context);
    } else {
        action.sa_handler(signal);
    }
}
