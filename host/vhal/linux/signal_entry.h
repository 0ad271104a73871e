// How the library's signal handlers are entered and left.
#pragma once

#include <signal.h>

namespace host {

using RawSignalHandler = void (*)(int signal, siginfo_t* info, void* context);

// The flags with which a `signalEntry` must be installed.
int signalEntryFlags();

// Whether handlers resume the interrupted code themselves, as `leaveSignalHandler` says.
bool resumesByHand();

// Returns, unless the system cannot be trusted to resume the interrupted code; then it does that itself.
void leaveSignalHandler(void* context);

// Emulators do not all align a handler's stack as the kernel does.
template <RawSignalHandler Handler>
[[gnu::force_align_arg_pointer]] void signalEntry(int signal, siginfo_t* info, void* context) {
    Handler(signal, info, context);
    leaveSignalHandler(context);
}

}  // namespace host
