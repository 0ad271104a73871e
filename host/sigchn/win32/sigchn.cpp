/*
 * Does the same job through the C runtime's signal(): sigchnInstall stores the displaced handler
 * under its signal number, and sigchnChain calls it.
 */
#include "sigchn.h"

#include <csignal>

namespace {

constexpr int kSignalLimit = 32;

SigchnHandler remembered[kSignalLimit];

bool isSignal(int signal) { return signal > 0 && signal < kSignalLimit; }

}  // namespace

int sigchnInstall(int signal, SigchnHandler handler, SigchnHandler* displaced) {
    if (!isSignal(signal)) return -1;
    const SigchnHandler previous = std::signal(signal, handler);
    if (previous == SIG_ERR) return -1;
    if (displaced != nullptr) *displaced = previous;
    if (previous != handler) remembered[signal] = previous;
    return 0;
}

// The remembered handler type takes just the signal number, so the other two arguments are
// dropped.
void sigchnChain(int signal, void*, void*) {
    if (!isSignal(signal)) return;
    const SigchnHandler handler = remembered[signal];
    if (handler != nullptr && handler != SIG_DFL && handler != SIG_IGN && handler != SIG_ERR) handler(signal);
}
