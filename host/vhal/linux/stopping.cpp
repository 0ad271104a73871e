// How Linux stops a running thread: with a signal, whose handler takes the snapshot and waits for its holds.
#include <gnu/libc-version.h>
#include <link.h>
#include <pthread.h>
#include <fcntl.h>
#include <sys/auxv.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <ucontext.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>

#include "../suspension.h"
#include "signal_entry.h"

namespace host {
namespace {

SysStackRange cLibraryCode;
SysStackRange systemCallGate;  // the kernel's page through which the C library makes its system calls
uintptr_t systemCallEntry;     // where in that page a call of the system begins

// Programs that use real-time signals count up from the lowest, and debugging tools take the highest.
int suspensionSignal() { return SIGRTMAX - 2; }

bool isGuardedCode(uintptr_t instruction) {
    return contains(cLibraryCode, instruction) || contains(systemCallGate, instruction);
}

// The beginning of a status file of the kernel's, as a string; false if there is none.
template <size_t Size>
bool readStatus(const char* path, char (&status)[Size]) {
    const int file = retryIfInterrupted([&] { return open(path, O_RDONLY | O_CLOEXEC); });
    if (file < 0) return false;
    const ssize_t length = retryIfInterrupted([&] { return read(file, status, Size - 1); });
    close(file);
    if (length <= 0) return false;
    status[length] = '\0';
    return true;
}

// On its way out of the C library a thread traps after each instruction. The bound stops it inside instead, as if it
// had not stepped at all, should it loop there for long: a string instruction traps once for each element.
constexpr greg_t kTrapFlag = 0x100;
constexpr int kMostSteps = 20000;
constexpr int kStepsAbandoned = -1;  // with the flag left in a context that an outer handler will return to

struct sigaction trapActionBefore;

// A thread must not step into a call of the system that may block the traps, since the kernel ends the process at the
// next one; nor into one that returns from a handler or makes a task, which would take the flag where the stepping
// loses it. The C library blocks every signal around the making of a thread or a program, on its way out of a call.
bool entersCallThatEndsStepping(const greg_t* saved) {
    constexpr std::array kCalls = {SYS_sigprocmask, SYS_rt_sigprocmask, SYS_sigreturn, SYS_rt_sigreturn,
                                   SYS_clone,       SYS_clone3};
    const uintptr_t next = saved[REG_EIP];
    const auto* code = reinterpret_cast<const uint8_t*>(next);
    const bool trapsToTheKernel = (code[0] == 0xCD && code[1] == 0x80) || (code[0] == 0x0F && code[1] == 0x34);
    return (next == systemCallEntry || trapsToTheKernel) && std::ranges::find(kCalls, saved[REG_EAX]) != kCalls.end();
}

// The kernel has saved all registers, the vector ones too, on the stack above this frame. A thread held there may be
// asked to step out of where it stopped, unless it has blocked the traps, which would then end the process, or stands
// at such a call, or an outer handler's context still has the flag: the new stepping's end would forget that one, and
// its trap would end the process too.
void stopHere(sys_thread_t* self, ucontext_t* context) {
    greg_t* saved = context->uc_mcontext.gregs;
    Snapshot snapshot;
    takeSnapshot(snapshot);
    std::copy_n(&saved[REG_EDI], kRegisterCount, snapshot.registers);
    snapshot.instruction = saved[REG_EIP];
    const bool canStepOut = self->stepsLeft == 0 && sigismember(&context->uc_sigmask, SIGTRAP) == 0
                            && isGuardedCode(saved[REG_EIP]) && !entersCallThatEndsStepping(saved);
    bool stepping = false;
    {
        SnapshotPublished published(self, snapshot);
        stepping = resumeRunning(self, canStepOut);
    }
    if (!stepping) return;
    saved[REG_EFL] |= kTrapFlag;
    self->stepsLeft = kMostSteps;
}

// A stop that the signal makes ends any stepping, since the stopper has stopped waiting for it. The signal may have
// come in another handler that the stepping code is in, whose return brings the flag back, and the next trap drops it.
void onSuspensionSignal(int, siginfo_t*, void* context) {
    sys_thread_t* self = thisThread;
    if (self == nullptr) return;
    if (self->activity != kRunning) {
        futexWake(self->activity);  // it fell asleep after the stopper had looked
        return;
    }
    auto* state = static_cast<ucontext_t*>(context);
    if (self->stepsLeft != 0) {
        greg_t& flags = state->uc_mcontext.gregs[REG_EFL];
        self->stepsLeft = (flags & kTrapFlag) != 0 ? 0 : kStepsAbandoned;
        flags &= ~kTrapFlag;
    }
    stopHere(self, state);
}

// Traps that are not the stopper's go where they went before it came, to a library's handler, or to the end of the
// process.
void passOnTrap(int signal, siginfo_t* info, void* context) {
    if (trapActionBefore.sa_flags & SA_SIGINFO) {
        trapActionBefore.sa_sigaction(signal, info, context);
    } else if (trapActionBefore.sa_handler == SIG_DFL) {
        struct sigaction ending = {};
        ending.sa_handler = SIG_DFL;
        sigaction(signal, &ending, nullptr);
        raise(signal);  // blocked until the handler returns
    } else if (trapActionBefore.sa_handler != SIG_IGN) {
        trapActionBefore.sa_handler(signal);
    }
}

// A child made by a stepping thread inherits the flag, and the parent's memory too if it shares that until it runs a
// program, so the child only drops the flag.
void onTrap(int signal, siginfo_t* info, void* context) {
    sys_thread_t* self = thisThread;
    if (self == nullptr || self->stepsLeft == 0 || info->si_code != TRAP_TRACE) return passOnTrap(signal, info, context);
    auto* state = static_cast<ucontext_t*>(context);
    greg_t* saved = state->uc_mcontext.gregs;
    if (self->kernelId != gettid()) {
        saved[REG_EFL] &= ~kTrapFlag;
        return;
    }
    const bool stepping = self->stepsLeft > 0;
    if (stepping && --self->stepsLeft > 0 && isGuardedCode(saved[REG_EIP]) && !entersCallThatEndsStepping(saved)) {
        return;
    }
    self->stepsLeft = 0;
    saved[REG_EFL] &= ~kTrapFlag;
    if (stepping) stopHere(self, state);
}

// A debugger takes the traps for its own, and a library that has since handled them would take ours for its own too.
// Nor does a handler that resumes by hand keep the flag.
bool mayStep() {
    struct sigaction now;
    if (resumesByHand() || sigaction(SIGTRAP, nullptr, &now) != 0 || now.sa_sigaction != signalEntry<onTrap>) {
        return false;
    }
    char status[2048];
    if (!readStatus("/proc/self/status", status)) return false;
    const char* tracer = strstr(status, "TracerPid:");
    return tracer != nullptr && atoi(tracer + strlen("TracerPid:")) == 0;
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
    return snapshot != nullptr && isGuardedCode(snapshot->instruction);
}

// The thread steps with the trap flag set, and so comes out in about the time that it takes to be scheduled once. One
// that goes to sleep in a call of the system on the way is stopped there by the signal that awaitStop sends again.
void stepOutOfGuardedCode(sys_thread_t* thread) {
    if (!mayStep()) return;
    thread->holds |= kStepOut;
    futexWake(thread->holds);
    for (uint32_t holds; ((holds = thread->holds) & kStepOut) != 0;) futexWait(thread->holds, holds);
    int patience = kEndlessPatience;
    awaitStop(thread, patience);
}

// The kernel tells the state in the third field of the thread's status line, after its name in parentheses: "S" for a
// thread that sleeps and "D" for one that waits for a device. A thread that cannot be looked at is not taken as asleep.
bool sleepsInTheSystem(const sys_thread_t* thread) {
    char path[48];
    snprintf(path, sizeof path, "/proc/self/task/%d/stat", static_cast<int>(thread->kernelId));
    char status[128];
    if (!readStatus(path, status)) return false;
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
    systemCallEntry = getauxval(AT_SYSINFO);
    struct sigaction action = {};
    action.sa_sigaction = signalEntry<onSuspensionSignal>;
    action.sa_flags = signalEntryFlags();
    if (sigaction(suspensionSignal(), &action, nullptr) != 0) return false;

    // The signal would stop a thread inside the trap's handler, which would then step on after its stop.
    action.sa_sigaction = signalEntry<onTrap>;
    sigaddset(&action.sa_mask, suspensionSignal());
    return sigaction(SIGTRAP, &action, &trapActionBefore) == 0;
}

void unblockHostSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    for (const int signal : {suspensionSignal(), SIGSEGV, SIGBUS, SIGILL, SIGFPE}) sigaddset(&signals, signal);
    pthread_sigmask(SIG_UNBLOCK, &signals, nullptr);
}

}  // namespace host
