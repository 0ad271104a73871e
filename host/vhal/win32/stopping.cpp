// How Windows stops a running thread: the stopper suspends it through the system and takes its snapshot from the
// saved context, and resumes it when the last of its holds is lifted. A thread that was asleep stopped itself.
//
// A suspended thread keeps whatever it holds until it is resumed, and the stopper, the collector's helpers and, while
// only one thread is suspended, all the others must not need any of it meanwhile. The machine's own locks are never
// held by a thread that it stops (see suspension.cpp); the system's may be, by a thread caught inside the system's
// libraries, or while it runs a library's initialisation under the loader's lock. Such a thread is let go and
// suspended again until it is caught elsewhere. Waiting in those libraries is no proof of holding nothing: a thread
// that waits for a critical section is handed it by the one that leaves it, and would keep it while suspended. Only a
// thread that stays there for longer than any such wait lasts is blocked in a call of the system, such as a read from
// a pipe, and it is suspended there; when it is found at the very same place in a later stop, at once.
#include <winternl.h>

#include <algorithm>

#include "../suspension.h"

namespace host {
namespace {

// The libraries whose locks a thread that runs on may need: the C runtime and the system's heap beneath it, and the
// system's own, which keep the spin locks of the queues that WaitOnAddress sleeps in.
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

// Under Wine a thread inside a system call is seen at an instruction of the system beneath the Windows libraries, in
// memory that the process has only reserved, where none of its own code could run. That thread may hold the locks of
// the library that made the call, as the C runtime holds a stream's while it writes.
bool isBeneathTheSystemLibraries(uintptr_t instruction) {
    MEMORY_BASIC_INFORMATION region{};
    return VirtualQuery(pointerTo(instruction), &region, sizeof region) == 0 || region.State != MEM_COMMIT;
}

bool isInGuardedCode(uintptr_t instruction) {
    return std::ranges::any_of(guardedCode, [&](SysStackRange range) { return contains(range, instruction); })
           || isBeneathTheSystemLibraries(instruction);
}

// The system holds the loader's lock while it runs the initialisation of a library that a thread loads, or of every
// library for a thread that starts or ends, and takes it again to load or look up a library, and to start a thread.
// A thread that ends the process takes it first, and then ends every other thread, the stopper too: a suspension that
// the stopper has asked for by then is never lifted, and the process hangs. So such a thread is not even asked.
bool holdsLoaderLock(const sys_thread_t* thread) {
    constexpr size_t kLoaderLockOffset = 0xA0;  // in the process's environment block, on 32-bit Windows
    const char* environment;
    asm("mov %%fs:%c1, %0" : "=r"(environment) : "i"(offsetof(TEB, ProcessEnvironmentBlock)));
    const auto* lock = *reinterpret_cast<const RTL_CRITICAL_SECTION* const*>(environment + kLoaderLockOffset);
    return lock != nullptr && reinterpret_cast<uintptr_t>(lock->OwningThread) == thread->kernelId;
}

// The registers in the order of Snapshot: edi, esi, ebp, the stack pointer that pushal saves, ebx, edx, ecx, eax.
Snapshot snapshotOf(const CONTEXT& context) {
    return {.registers = {context.Edi, context.Esi, context.Ebp, context.Esp, context.Ebx, context.Edx, context.Ecx,
                          context.Eax},
            .stackPointer = context.Esp,
            .instruction = context.Eip};
}

// Every register as it was: the thread has not moved in between.
bool isSamePlace(const Snapshot& one, const Snapshot& other) {
    return std::ranges::equal(one.registers, other.registers) && one.stackPointer == other.stackPointer
           && one.instruction == other.instruction;
}

// Where a suspended thread may stay: whether it may stay anywhere outside the loader's initialisations, or only outside
// the system's libraries.
enum class Where { kOutsideTheSystem, kAnywhere };

bool mayStay(const sys_thread_t* thread, const Snapshot& now, Where where) {
    if (holdsLoaderLock(thread)) return false;
    return where == Where::kAnywhere || !isInGuardedCode(now.instruction) || isSamePlace(now, thread->suspendedAt);
}

// Leaves the thread suspended where it may stay, with its snapshot taken; or running, when it stopped itself meanwhile
// by going to sleep, where it is as good as stopped, or when it kept running where it may not stay.
void suspendRunning(sys_thread_t* thread, Where where) {
    constexpr int kAttempts = 100;
    for (int attempt = 1; attempt <= kAttempts && thread->activity == kRunning; attempt++) {
        if (!holdsLoaderLock(thread)) {
            if (SuspendThread(thread->handle) == static_cast<DWORD>(-1)) return;
            CONTEXT context{};
            context.ContextFlags = CONTEXT_INTEGER | CONTEXT_CONTROL;
            const bool seen = GetThreadContext(thread->handle, &context);
            const Snapshot now = snapshotOf(context);
            if (seen && thread->activity == kRunning && mayStay(thread, now, where)) {
                thread->suspendedAt = now;
                thread->suspendedBySystem = true;
                return;
            }
            ResumeThread(thread->handle);
            if (!seen) return;
        }
        pauseBeforeStoppingAgain();
    }
}

}  // namespace

void stopRunningThread(sys_thread_t* thread) {
    if (!thread->suspendedBySystem) suspendRunning(thread, Where::kOutsideTheSystem);
}

// The processor time that the thread has used so far, in the system's units of 100 ns.
uint64_t processorTime(const sys_thread_t* thread) {
    FILETIME created, ended, kernel, user;
    if (!GetThreadTimes(thread->handle, &created, &ended, &kernel, &user)) return 0;
    const auto units = [](FILETIME time) { return uint64_t{time.dwHighDateTime} << 32 | time.dwLowDateTime; };
    return units(kernel) + units(user);
}

// A thread that was seen running but is not suspended yet, because it was ending or starting, or stood where it may
// not stay, is waited for. One that is still in the system's libraries after a while, and has meanwhile used less than
// a quarter of the processor's time, is blocked there. One that kept busy there, as a thread that writes a stream
// without pause does, holds the stream's lock most of the time and is only let go again: it comes out of the library.
bool awaitStop(sys_thread_t* thread, int& patience) {
    constexpr int kRetryMilliseconds = 10;
    constexpr int kLongestWaitForALockMilliseconds = 200;
    constexpr uint64_t kUnitsPerMillisecond = 10'000;
    int waited = 0;
    int quietSince = 0;
    uint64_t busyUntil = processorTime(thread);
    while (!thread->suspendedBySystem && thread->activity == kRunning) {
        if (futexWait(thread->activity, kRunning, Deadline(kRetryMilliseconds)) || thread->activity != kRunning) {
            continue;
        }
        if (patience == 0) return false;
        if (patience > 0) patience = std::max(patience - kRetryMilliseconds, 0);
        waited += kRetryMilliseconds;
        const uint64_t used = processorTime(thread);
        if ((used - busyUntil) * 4 > (waited - quietSince) * kUnitsPerMillisecond) {
            busyUntil = used;
            quietSince = waited;
        }
        const bool blocked = waited - quietSince >= kLongestWaitForALockMilliseconds;
        suspendRunning(thread, blocked ? Where::kAnywhere : Where::kOutsideTheSystem);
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

// The stopper itself has let every thread that it found there go, for as long as any wait for a lock lasts.
bool isStoppedInGuardedCode(const sys_thread_t*) { return false; }

// A thread that ends the process ends every other thread first, a stopper too, and a suspension that the stopper had
// asked for by then would never be lifted: the process would hang instead of ending. So once the machine is shut down
// its last thread runs on through every stop, as the system's threads do; it runs no more Java code.
void leaveOutOfStops(sys_thread_t* self) { self->system = true; }

void pauseBeforeStoppingAgain() { SwitchToThread(); }

bool installSuspensionHandler() {
    for (size_t i = 0; i < std::size(kGuardedLibraries); i++) guardedCode[i] = imageOf(kGuardedLibraries[i]);
    return true;
}

}  // namespace host
