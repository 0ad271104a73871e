// How Linux stops a running thread: with a signal, whose handler takes the snapshot and waits for its holds.
#include <gnu/libc-version.h>
#include <link.h>
#include <pthread.h>
#include <fcntl.h>
#include <sys/auxv.h>
#include <unistd.h>
#include <ucontext.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <span>

#include "../suspension.h"
#include "signal_entry.h"

namespace host {
namespace {

SysStackRange cLibraryCode;
SysStackRange systemCallGate;  // the kernel's page through which the C library makes its system calls

// Programs that use real-time signals count up from the lowest, and debugging tools take the highest.
int suspensionSignal() { return SIGRTMAX - 2; }

// The kernel has saved all registers, the vector ones too, on the stack above this frame.
void onSuspensionSignal(int, siginfo_t*, void* context) {
    sys_thread_t* self = thisThread;
    if (self == nullptr) return;
    if (self->activity != kRunning) {
        futexWake(self->activity);  // it fell asleep after the stopper had looked
        return;
    }
    const greg_t* saved = static_cast<ucontext_t*>(context)->uc_mcontext.gregs;
    Snapshot snapshot;
    takeSnapshot(snapshot);
    std::copy_n(&saved[REG_EDI], kRegisterCount, snapshot.registers);
    snapshot.instruction = saved[REG_EIP];
    SnapshotPublished published(self, snapshot);
    resumeRunning(self);
}

// A system without the gate page has the C library make its system calls itself.
int findCLibraryCode(dl_phdr_info* object, size_t, void*) {
    const uintptr_t knownFunction = reinterpret_cast<uintptr_t>(&gnu_get_libc_version);
    const uintptr_t gate = getauxval(AT_SYSINFO_EHDR);
    for (const Elf32_Phdr& segment : std::span(object->dlpi_phdr, object->dlpi_phnum)) {
        const uintptr_t start = object->dlpi_addr + segment.p_vaddr;
        const SysStackRange range{start, start + segment.p_memsz};
        if (segment.p_type != PT_LOAD) continue;
        if (contains(range, knownFunction)) cLibraryCode = range;
        if (gate != 0 && contains(range, gate)) systemCallGate = range;
    }
    return cLibraryCode.high != 0 && (gate == 0 || systemCallGate.high != 0);
}

}  // namespace

void stopRunningThread(sys_thread_t* thread) { tgkill(getpid(), thread->kernelId, suspensionSignal()); }

// A signal can be refused when the user's queue of them is full, so it is sent again after a while.
bool awaitStop(sys_thread_t* thread, int& patience) {
    constexpr int kResendMilliseconds = 100;
    while (thread->activity == kRunning) {
        if (futexWait(thread->activity, kRunning, Deadline(kResendMilliseconds))) continue;
        if (patience == 0) return false;
        if (patience > 0) patience = std::max(patience - kResendMilliseconds, 0);
        tgkill(getpid(), thread->kernelId, suspensionSignal());
    }
    return true;
}

// The thread stops itself, and goes on by itself when it sees its holds lifted.
void resumeStoppedThread(sys_thread_t*) {}

const Snapshot* stoppedSnapshot(const sys_thread_t* thread) { return thread->snapshot.load(); }

// A thread in a system call is inside the library that made it, which may hold a lock across the call, as it does while
// it writes a stream.
bool isStoppedInGuardedCode(const sys_thread_t* thread) {
    const Snapshot* snapshot = thread->snapshot.load();
    if (snapshot == nullptr) return false;
    return contains(cLibraryCode, snapshot->instruction) || contains(systemCallGate, snapshot->instruction);
}

// The kernel tells the state in the third field of the thread's status line, after its name in parentheses: "S" for a
// thread that sleeps and "D" for one that waits for a device. A thread that cannot be looked at is not taken as asleep.
bool sleepsInTheSystem(const sys_thread_t* thread) {
    char path[48];
    snprintf(path, sizeof path, "/proc/self/task/%d/stat", static_cast<int>(thread->kernelId));
    const int file = retryIfInterrupted([&] { return open(path, O_RDONLY | O_CLOEXEC); });
    if (file < 0) return false;
    char status[128];
    const ssize_t length = retryIfInterrupted([&] { return read(file, status, sizeof status - 1); });
    close(file);
    if (length <= 0) return false;
    status[length] = '\0';
    const char* name = strrchr(status, ')');
    return name != nullptr && (name[1] == ' ') && (name[2] == 'S' || name[2] == 'D');
}

// Ending the process ends every thread at once, a stopper with the rest, and a stopped thread with them.
void leaveOutOfStops(sys_thread_t*) {}

void pauseBeforeStoppingAgain() {
    constexpr int kPauseMicroseconds = 20;
    usleep(kPauseMicroseconds);
}

bool installSuspensionHandler() {
    dl_iterate_phdr(findCLibraryCode, nullptr);
    struct sigaction action = {};
    action.sa_sigaction = signalEntry<onSuspensionSignal>;
    action.sa_flags = signalEntryFlags();
    return sigaction(suspensionSignal(), &action, nullptr) == 0;
}

void unblockHostSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    for (const int signal : {suspensionSignal(), SIGSEGV, SIGBUS, SIGILL, SIGFPE}) sigaddset(&signals, signal);
    pthread_sigmask(SIG_UNBLOCK, &signals, nullptr);
}

}  // namespace host
