// The line that a fatal signal leaves on standard error: which signal, and where it struck or who sent it.
#include "fault_md.h"

#include <signal.h>
#include <ucontext.h>
#include <unistd.h>

#include <cstring>

#include "core/print.h"

void xmWriteFatalSignalLine(int signal, void* info, void* context) {
    const auto* details = static_cast<const siginfo_t*>(info);
    const char* description = sigdescr_np(details->si_signo);
    char line[160];
    if (details->si_code > 0) {
        const greg_t instruction = static_cast<const ucontext_t*>(context)->uc_mcontext.gregs[REG_EIP];
        jio_snprintf(line, sizeof line, "Fatal signal %d (%s) at instruction 0x%p, address 0x%p", signal, description,
                     reinterpret_cast<void*>(instruction), details->si_addr);
    } else {
        jio_snprintf(line, sizeof line, "Fatal signal %d (%s), sent by process %d", signal, description,
                     details->si_pid);
    }
    const size_t length = std::strlen(line);
    line[length] = '\n';
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, line, length + 1);
}
