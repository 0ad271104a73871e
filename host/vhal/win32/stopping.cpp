// How Windows stops a running thread: the stopper suspends it through the system and takes its snapshot from the
// saved context, and resumes it when the last of its holds is lifted. A thread that was asleep stopped itself.
#include <algorithm>

#include "../suspension.h"

namespace host {
namespace {

// The libraries whose locks a thread that runs on may need: the C runtime and the system's heap beneath it.
constexpr const char* kGuardedLibraries[] = {"msvcrt.dll", "ucrtbase.dll", "ntdll.dll", "kernelbase.dll",
                                             "kernel32.dll"};
SysStackRange guardedCode[std::size(kGuardedLibraries)];

SysStackRange imageOf(const char* name) {
    const auto base = reinterpret_cast<const char*>(GetModuleHandleA(name));
    if (base == nullptr) return {};
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* headers = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    return {addressOf(base), addressOf(base) + headers->OptionalHeader.SizeOfImage};
}

// The system's libraries keep locks of their own in user space, among them the spin locks of the queues that
// WaitOnAddress sleeps in: a thread suspended while it holds one would leave the stopper, whose next wake needs that
// lock, spinning for ever. So a thread found in those libraries is let go for a moment and suspended again, in every
// stop and not only in a single one. One that stays there is blocked in a call of the system, which holds no such lock.
bool suspendOutsideTheSystem(sys_thread_t* thread, CONTEXT& context) {
    constexpr int kAttempts = 100;
    for (int attempt = 1;; attempt++) {
        if (SuspendThread(thread->handle) == static_cast<DWORD>(-1)) return false;
        context.ContextFlags = CONTEXT_INTEGER | CONTEXT_CONTROL;
        if (!GetThreadContext(thread->handle, &context)) {
            ResumeThread(thread->handle);
            return false;
        }
        if (!isInGuardedCode(context.Eip) || attempt == kAttempts) return true;
        ResumeThread(thread->handle);
        pauseBeforeStoppingAgain();
    }
}

// The registers in the order of Snapshot: edi, esi, ebp, the stack pointer that pushal saves, ebx, edx, ecx, eax.
bool suspendRunning(sys_thread_t* thread) {
    CONTEXT context{};
    if (!suspendOutsideTheSystem(thread, context)) return false;
    Snapshot& snapshot = thread->suspendedAt;
    snapshot = {.registers = {context.Edi, context.Esi, context.Ebp, context.Esp, context.Ebx, context.Edx, context.Ecx,
                              context.Eax},
                .stackPointer = context.Esp,
                .instruction = context.Eip};
    thread->suspendedBySystem = true;
    return true;
}

}  // namespace

void stopRunningThread(sys_thread_t* thread) {
    if (!thread->suspendedBySystem) suspendRunning(thread);
}

// A thread that was seen running but could not be suspended, because it was ending or starting, is waited for.
bool awaitStop(sys_thread_t* thread, int& patience) {
    constexpr int kRetryMilliseconds = 10;
    while (!thread->suspendedBySystem && thread->activity == kRunning) {
        if (futexWait(thread->activity, kRunning, Deadline(kRetryMilliseconds)) || thread->activity != kRunning) {
            continue;
        }
        if (patience == 0) return false;
        if (patience > 0) patience = std::max(patience - kRetryMilliseconds, 0);
        suspendRunning(thread);
    }
    return true;
}

void resumeStoppedThread(sys_thread_t* thread) {
    if (!thread->suspendedBySystem) return;
    thread->suspendedBySystem = false;
    ResumeThread(thread->handle);
}

const Snapshot* stoppedSnapshot(const sys_thread_t* thread) {
    return thread->suspendedBySystem ? &thread->suspendedAt : thread->snapshot.load();
}

bool isInGuardedCode(uintptr_t instruction) {
    return std::ranges::any_of(guardedCode, [&](SysStackRange range) { return contains(range, instruction); });
}

void pauseBeforeStoppingAgain() { SwitchToThread(); }

bool installSuspensionHandler() {
    for (size_t i = 0; i < std::size(kGuardedLibraries); i++) guardedCode[i] = imageOf(kGuardedLibraries[i]);
    return true;
}

}  // namespace host
