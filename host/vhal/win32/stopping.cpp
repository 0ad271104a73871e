// How Windows stops a running thread: the stopper suspends it through the system and takes its snapshot from the
// saved context, and resumes it when the last of its holds is lifted. A thread that was asleep stopped itself.
//
// A suspended thread keeps whatever it holds until it is resumed, and the stopper, the collector's helpers and, while
// only one thread is suspended, all the others must not need any of it meanwhile. The machine's own locks are never
// held by a thread that it stops (see suspension.cpp); the system's may be, by a thread caught inside the system's
// libraries, or while it runs a library's initialisation under the loader's lock. Such a thread is let go and
// suspended again until it is caught elsewhere. Waiting in those libraries is no proof of holding nothing: a thread
// that waits for a critical section is handed it by the one that leaves it, and would keep it while suspended. Only a
// thread that stays at one place there, using little of the processor, for longer than any such wait lasts is blocked
// in a call of the system, such as a read from a pipe, and it is suspended there; when it is found at the very same
// place in a later stop, at once. The while is timed from when the stop asked: the stopper asks every thread before it
// waits for the first, so that the threads blocked in calls are blocked together.
//
// Being blocked is no proof of holding nothing either: the C runtime holds a stream's lock while it writes, and a
// write that the system is slow to answer, as Wine's server is under load, can stay at one place for a long while.
// While the world is stopped only the stopper runs, and a short while will do; while one thread is suspended alone
// the others run on and may need that lock, so it must stay for much longer, and a place where the world's stop
// left it is no place to leave it alone.
//
// A thread that writes a stream without pause is inside those libraries nearly whenever the stopper looks: under Wine
// most of its time goes to the call of the system that each flush makes, with the stream's lock held, and the stopper
// can find it outside only by chance, after hundreds of tries that each cost several calls of the system. Suspended
// alone it may not stay inside, and a reset suspends each thread alone before it stops the world and runs Java code,
// whose natives may write the same stream. So when the stopper lets a thread that it suspends alone go from the
// libraries, it sets a breakpoint of the processor's at the thread's way out, the return address on its chain of frames
// that leads back outside them; the libraries keep a frame pointer in every function that calls another. The thread
// stops itself there, in the handler of the breakpoint's exception, as a signal stops it on Linux, and holds nothing of
// the libraries': the system has left its dispatch's lock before it calls a handler. The handler knows the breakpoint
// by the registers saved with the exception, and takes it away as the thread goes on; the stopper takes it away from a
// thread that went to sleep before it came there. A stop of the world keeps to its tries: under Wine each breakpoint
// costs calls of Wine's server that trace the thread, which a program that collects without pause would pay at every
// stop, and a breakpoint stops a thread at the return of whichever call it was found in, its waits for locks among
// them, where the tries find it seldom. Without a breakpoint, because the system refused it, as Wine does where it may
// not trace the process, or a debugger is present, whose breakpoints these would be, or a native library holds the
// first of the thread's breakpoints, or the chain of frames is broken, the stopper only tries again as before. The
// other breakpoints of the thread's it leaves as they are. The trap flag would find the way out by stepping, but a
// thread that steps enters the system's dispatch of exceptions at every instruction, still holding the libraries'
// locks, and may wait there for one that another thread holds. A detour of the return address would need no exception,
// but the libraries realign the stack in some functions, which then return through a copy of the address that the chain
// of frames does not show.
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

// Whether the thread is in the handler of the stopper's breakpoint, which it may come to again only if the stopper set
// the breakpoint in the handler's own way after all.
HOST_THREAD_WORD(bool) handlingTheWayOut;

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

bool isInTheLibraries(uintptr_t instruction) {
    return std::ranges::any_of(guardedCode, [&](SysStackRange range) { return contains(range, instruction); });
}

bool isInGuardedCode(uintptr_t instruction) {
    return isInTheLibraries(instruction) || isBeneathTheSystemLibraries(instruction);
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

// The breakpoint is the first of the processor's four, for the one thread: its address, the bit that enables it, the
// bits of its kind and length, which are 0 for an instruction's, and the bit that tells that it was hit. A native
// library or a debugger may use the other three, or the first itself, which the bit that enables it for every task
// may claim too; the stopper changes only what is the first's, and takes the first only when nobody has enabled it.
// The resume flag lets the thread go on from the instruction without stopping there again.
constexpr DWORD kFirstBreakpointEnabled = 1;
constexpr DWORD kFirstBreakpointEnabledForAll = 1 << 1;
constexpr DWORD kFirstBreakpointKind = 0xF << 16;
constexpr DWORD kFirstBreakpointHit = 1;
constexpr DWORD kResumeFlag = 1u << 16;

// What the stopper leaves in the first breakpoint: its own, set to stop the thread; its own taken away but marked as
// hit, for an exception already on its way; or nothing.
enum class FirstBreakpoint { set, disarmed, cleared };

// The debug registers as they are with the first breakpoint at the address and in that state, and the rest as it was.
void placeFirstBreakpoint(CONTEXT& registers, uintptr_t address, FirstBreakpoint state) {
    registers.Dr0 = state == FirstBreakpoint::cleared ? 0 : address;
    registers.Dr6 &= ~kFirstBreakpointHit;
    registers.Dr7 &= ~(kFirstBreakpointEnabled | kFirstBreakpointKind);
    if (state == FirstBreakpoint::set) registers.Dr7 |= kFirstBreakpointEnabled;
    if (state == FirstBreakpoint::disarmed) registers.Dr6 |= kFirstBreakpointHit;
}

bool readDebugRegisters(HANDLE thread, CONTEXT& registers) {
    registers = {};
    registers.ContextFlags = CONTEXT_DEBUG_REGISTERS;
    return GetThreadContext(thread, &registers);
}

bool isFirstBreakpointTaken(const CONTEXT& registers) {
    return (registers.Dr7 & (kFirstBreakpointEnabled | kFirstBreakpointEnabledForAll)) != 0;
}

// Takes the stopper's breakpoint at the address away from a thread that does not run, and leaves the rest of its debug
// registers as they are. True too when it is gone already: the thread came to it, and its handler took it away.
bool takeAwayFirstBreakpoint(HANDLE thread, uintptr_t address) {
    CONTEXT registers;
    if (!readDebugRegisters(thread, registers)) return false;
    if (registers.Dr0 != address) return true;
    placeFirstBreakpoint(registers, address, FirstBreakpoint::cleared);
    return SetThreadContext(thread, &registers);
}

// Code that a thread may come out of the libraries to: committed, executable and none of theirs.
bool isCodeOutsideTheLibraries(uintptr_t instruction) {
    constexpr DWORD kExecutable = PAGE_EXECUTE | PAGE_EXECUTE_READ | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
    MEMORY_BASIC_INFORMATION region{};
    return !isInTheLibraries(instruction) && VirtualQuery(pointerTo(instruction), &region, sizeof region) != 0
           && region.State == MEM_COMMIT && (region.Protect & kExecutable) != 0;
}

// Where the suspended thread will come out of the libraries, or 0 when its chain of frames leaves its stack first or
// leads nowhere. The chain holds the return address of every function but a frameless one, such as the stub of a
// call of the system, whose own is the word at the stack pointer once the next instruction is its return.
uintptr_t wayOutOfTheLibraries(const sys_thread_t* thread, const CONTEXT& context) {
    constexpr uint8_t kReturn = 0xC3;
    constexpr uint8_t kReturnAndRelease = 0xC2;
    constexpr int kDeepestChain = 64;
    const SysStackRange stack = thread->stack;
    const auto word = [](uintptr_t address) { return *reinterpret_cast<const uintptr_t*>(address); };
    const auto isFrameOfStack = [&](uintptr_t address, uintptr_t lowest) {
        return address >= lowest && address % sizeof(uintptr_t) == 0 && contains(stack, address)
               && contains(stack, address + 2 * sizeof(uintptr_t) - 1);
    };
    if (isInTheLibraries(context.Eip) && isFrameOfStack(context.Esp, context.Esp)) {
        const uint8_t next = *reinterpret_cast<const uint8_t*>(context.Eip);
        const uintptr_t returnAddress = word(context.Esp);
        if ((next == kReturn || next == kReturnAndRelease) && isCodeOutsideTheLibraries(returnAddress)) {
            return returnAddress;
        }
    }
    uintptr_t frame = context.Ebp;
    for (uintptr_t lowest = context.Esp, depth = 0; depth < kDeepestChain && isFrameOfStack(frame, lowest); depth++) {
        const uintptr_t returnAddress = word(frame + sizeof(uintptr_t));
        if (!isInTheLibraries(returnAddress)) return isCodeOutsideTheLibraries(returnAddress) ? returnAddress : 0;
        lowest = frame + 2 * sizeof(uintptr_t);
        frame = word(frame);
    }
    return 0;
}

// Sets the breakpoint at the suspended thread's way out. False when the thread has no way out that the stopper can
// tell.
bool catchOnTheWayOut(sys_thread_t* thread, const CONTEXT& context) {
    if (IsDebuggerPresent()) return false;
    const uintptr_t wayOut = wayOutOfTheLibraries(thread, context);
    if (wayOut == 0) return false;
    CONTEXT& registers = thread->debugRegisters;
    if (!readDebugRegisters(thread->handle, registers) || isFirstBreakpointTaken(registers)) return false;
    placeFirstBreakpoint(registers, wayOut, FirstBreakpoint::set);
    if (!SetThreadContext(thread->handle, &registers)) return false;
    thread->wayOut = wayOut;
    thread->lastWayOut = wayOut;
    thread->armedAt = readClock(CLOCK_MONOTONIC);
    thread->disarmedAt = 0;
    return true;
}

// Whether the stopper must leave the thread alone while it may come to its breakpoint: under Wine a thread that
// comes to one while a suspension is under way waits for itself, since the dispatch of the exception asks Wine's
// server for the debug registers, which it gives only once the thread has stopped. A thread that has not come there
// within as long as a blocked one stays, because it is blocked or its breakpoint was lost to the handler of an
// earlier one, has it taken away without a suspension, and is tried as before: the stopper writes back the debug
// registers that it read when it set the breakpoint, since under Wine a read of a running thread's suspends it. The
// hit stays marked, so that an exception already on its way to the handler is still known, and the thread is
// suspended only once that has had the while to arrive.
bool waitsForItsBreakpoint(sys_thread_t* thread, bool alone) {
    constexpr int64_t kLongestWaitForALock = 200 * kNanosPerMilli;
    constexpr int64_t kLongestSlowAnswer = 2000 * kNanosPerMilli;
    constexpr int64_t kWhileForAnException = 100 * kNanosPerMilli;
    const int64_t now = readClock(CLOCK_MONOTONIC);
    if (thread->wayOut == 0) {
        if (thread->disarmedAt != 0 && now - thread->disarmedAt < kWhileForAnException) return true;
        thread->disarmedAt = 0;
        return false;
    }
    if (now - thread->armedAt < (alone ? kLongestSlowAnswer : kLongestWaitForALock)) return true;
    CONTEXT disarmed = thread->debugRegisters;
    placeFirstBreakpoint(disarmed, thread->wayOut, FirstBreakpoint::disarmed);
    if (!SetThreadContext(thread->handle, &disarmed)) return true;
    thread->wayOut = 0;
    thread->disarmedAt = now;
    return true;
}

// Takes the breakpoint away from a thread that stopped itself before it came to it, by going to sleep. A thread that
// the stopper suspended keeps its breakpoint: it may have come to it just then, with the exception on its way to the
// handler, which must still find the breakpoint as it was. It takes the breakpoint away itself when it comes to it.
void forgetTheWayOut(sys_thread_t* thread) {
    if (thread->wayOut == 0 || thread->suspendedBySystem || thread->activity == kRunning) return;
    if (SuspendThread(thread->handle) == static_cast<DWORD>(-1)) return;
    if (takeAwayFirstBreakpoint(thread->handle, thread->wayOut)) thread->wayOut = 0;
    ResumeThread(thread->handle);
}

// Whether the exception is the stopper's breakpoint, as the registers saved with it tell, whatever the stopper has
// done since: a breakpoint of another user's that the first holds is at an address where the stopper set none. A
// thread that has left the host may still come to one.
bool isTheWayOut(const EXCEPTION_RECORD& record, const CONTEXT& context, const sys_thread_t* self) {
    if (record.ExceptionCode != EXCEPTION_SINGLE_STEP) return false;
    if ((context.ContextFlags & CONTEXT_DEBUG_REGISTERS) != CONTEXT_DEBUG_REGISTERS) {
        return self != nullptr && context.Eip == self->wayOut;
    }
    return (context.Dr6 & kFirstBreakpointHit) != 0 && context.Dr0 == context.Eip
           && (self == nullptr || context.Eip == self->lastWayOut);
}

// The thread has come out of the libraries where the stopper waits for it, and stops there if it is still asked to,
// with the breakpoint taken away as it goes on. Its snapshot is taken in the handler, so that a scan of its stack takes
// in the exception's record of its registers. Until it is held, the handler calls nothing of the libraries': the
// stopper would set the breakpoint again at its way back into the handler, and the handler would come to it again
// and again while the breakpoint is still set.
LONG CALLBACK stopOnTheWayOut(EXCEPTION_POINTERS* pointers) {
    sys_thread_t* self = stoppableThread;
    CONTEXT* context = pointers->ContextRecord;
    if (!isTheWayOut(*pointers->ExceptionRecord, *context, self)) return EXCEPTION_CONTINUE_SEARCH;
    if ((context->ContextFlags & CONTEXT_DEBUG_REGISTERS) == CONTEXT_DEBUG_REGISTERS) {
        placeFirstBreakpoint(*context, context->Eip, FirstBreakpoint::cleared);
    } else {
        takeAwayFirstBreakpoint(GetCurrentThread(), context->Eip);  // the record keeps none
    }
    context->EFlags |= kResumeFlag;
    if (self == nullptr || handlingTheWayOut) return EXCEPTION_CONTINUE_EXECUTION;
    handlingTheWayOut = true;
    uintptr_t expected = context->Eip;
    self->wayOut.compare_exchange_strong(expected, 0);
    if (self->activity == kRunning && self->holds != 0 && !holdsLoaderLock(self)) {
        Snapshot snapshot;
        takeSnapshot(snapshot);
        const Snapshot there = snapshotOf(*context);
        std::ranges::copy(there.registers, snapshot.registers);
        snapshot.instruction = there.instruction;
        SnapshotPublished published(self, snapshot);
        resumeRunning(self);
    }
    handlingTheWayOut = false;
    return EXCEPTION_CONTINUE_EXECUTION;
}

// What the stopper asks of a thread: to stop alone, while the others run on, or with the world; and whether it has
// found it blocked.
struct Asking {
    bool alone;
    bool blocked;
};

// Where a thread in the system's libraries may stay: where it was suspended before, or where it is blocked. Whether it
// was left there only with the world is the block's `stayedWithTheWorld`.
bool mayStay(const sys_thread_t* thread, const Snapshot& now, Asking asking) {
    if (holdsLoaderLock(thread)) return false;
    if (!isInGuardedCode(now.instruction)) return true;
    const bool stayedThere = isSamePlace(now, thread->suspendedAt) && !(asking.alone && thread->stayedWithTheWorld);
    return stayedThere || (asking.blocked && isSamePlace(now, thread->watch.seenAt));
}

void noteWhereItStays(sys_thread_t* thread, const Snapshot& now, Asking asking) {
    if (!isInGuardedCode(now.instruction)) {
        thread->stayedWithTheWorld = false;
    } else if (!isSamePlace(now, thread->suspendedAt)) {
        thread->stayedWithTheWorld = !asking.alone;
    }
    thread->suspendedAt = now;
}

// Leaves the thread suspended where it may stay, with its snapshot taken; or running, when it stopped itself meanwhile
// by going to sleep, where it is as good as stopped, or when it kept running where it may not stay, and then on its
// way to the breakpoint if it could be set. The attempts last a while at most: under Wine each one of a thread inside
// a call of the system takes a few milliseconds, and keeps the call from going on; once the breakpoint waits for the
// thread, they would only hold it up.
void suspendRunning(sys_thread_t* thread, Asking asking) {
    constexpr int kAttempts = 100;
    constexpr int kLongestMilliseconds = 10;
    const Deadline enough(kLongestMilliseconds);
    Watch& watch = thread->watch;
    if (waitsForItsBreakpoint(thread, asking.alone)) return;
    for (int attempt = 1; attempt <= kAttempts && thread->activity == kRunning; attempt++) {
        if (!holdsLoaderLock(thread)) {
            if (SuspendThread(thread->handle) == static_cast<DWORD>(-1)) return;
            CONTEXT context{};
            context.ContextFlags = CONTEXT_INTEGER | CONTEXT_CONTROL;
            const bool seen = GetThreadContext(thread->handle, &context);
            const bool running = thread->activity == kRunning;
            const Snapshot now = snapshotOf(context);
            if (seen && running && mayStay(thread, now, asking)) {
                noteWhereItStays(thread, now, asking);
                thread->suspendedBySystem = true;
                return;
            }
            const bool onItsWayOut = seen && running && asking.alone && catchOnTheWayOut(thread, context);
            ResumeThread(thread->handle);
            if (!seen) return;
            if (!isSamePlace(now, watch.seenAt)) {
                watch.seenAt = now;
                watch.moved = true;
            }
            if (onItsWayOut) return;
        }
        if (enough.hasPassed()) return;
        pauseBeforeStoppingAgain();
    }
}

// The processor time that the thread has used so far, in the system's units of 100 ns.
uint64_t processorTime(const sys_thread_t* thread) {
    FILETIME created, ended, kernel, user;
    if (!GetThreadTimes(thread->handle, &created, &ended, &kernel, &user)) return 0;
    const auto units = [](FILETIME time) { return uint64_t{time.dwHighDateTime} << 32 | time.dwLowDateTime; };
    return units(kernel) + units(user);
}

// The stopper has looked at the thread and lets it run until it looks again.
void letRun(sys_thread_t* thread) {
    thread->watch.letGoAt = readClock(CLOCK_MONOTONIC);
    thread->watch.usedBefore = processorTime(thread);
}

// From now on the thread counts as staying, until it moves or keeps busy.
void countStayingFrom(sys_thread_t* thread, int64_t now) {
    thread->watch.moved = false;
    thread->watch.stillSince = now;
    thread->watch.letRun = 0;
    thread->watch.used = 0;
}

// Whether the thread has stayed at one place, and has used less than a quarter of the processor's time while the
// stopper let it run, for longer than any wait for a lock lasts, or alone for longer than the system may be slow to
// answer. One that keeps busy in the system's libraries, as a thread that writes a stream without pause does, holds
// the stream's lock most of the time: it is not blocked, and comes out of the library once let go. It may stand at
// one place whenever the stopper looks, since the stopper's attempts keep it from going on; so what it used is
// measured only over the time that it was let run.
bool isBlocked(sys_thread_t* thread, bool alone) {
    constexpr int64_t kLongestWaitForALock = 200 * kNanosPerMilli;
    constexpr int64_t kLongestSlowAnswer = 2000 * kNanosPerMilli;
    constexpr int64_t kNanosPerUnit = 100;
    Watch& watch = thread->watch;
    const int64_t now = readClock(CLOCK_MONOTONIC);
    watch.letRun += now - watch.letGoAt;
    watch.used += processorTime(thread) - watch.usedBefore;
    if (watch.moved || static_cast<int64_t>(watch.used) * kNanosPerUnit * 4 > watch.letRun)
        countStayingFrom(thread, now);
    return now - watch.stillSince >= (alone ? kLongestSlowAnswer : kLongestWaitForALock);
}

// Whether the others run on while the thread is suspended.
bool isAlone(const sys_thread_t* thread) { return (thread->holds & kHeldWithTheWorld) == 0; }

// The stopper has looked at the thread for the first time in this stop.
void startWatching(sys_thread_t* thread) {
    countStayingFrom(thread, readClock(CLOCK_MONOTONIC));
    letRun(thread);
}

}  // namespace

void stopRunningThread(sys_thread_t* thread) {
    if (thread->suspendedBySystem) return;
    thread->watch.seenAt = {};
    suspendRunning(thread, {.alone = isAlone(thread), .blocked = false});
    if (!thread->suspendedBySystem) startWatching(thread);
}

// A thread that was seen running but is not suspended yet, because it was ending or starting, or stood where it may
// not stay, is waited for, and suspended where it is blocked once it is. One that began to run after the stop asked,
// when it had stopped itself, is watched from its first wait here.
bool awaitStop(sys_thread_t* thread, int& patience) {
    constexpr int kRetryMilliseconds = 10;
    bool stopped = true;
    while (!thread->suspendedBySystem && thread->activity == kRunning) {
        if (futexWait(thread->activity, kRunning, Deadline(kRetryMilliseconds)) || thread->activity != kRunning) {
            continue;
        }
        if (patience == 0) {
            stopped = false;
            break;
        }
        if (patience > 0) patience = std::max(patience - kRetryMilliseconds, 0);
        if (thread->watch.stillSince == 0) {
            thread->watch.seenAt = {};
            startWatching(thread);
        }
        const bool alone = isAlone(thread);
        suspendRunning(thread, {.alone = alone, .blocked = isBlocked(thread, alone)});
        letRun(thread);
    }
    thread->watch.stillSince = 0;
    if (stopped) forgetTheWayOut(thread);
    return stopped;
}

void resumeStoppedThread(sys_thread_t* thread) {
    thread->watch.stillSince = 0;  // a stop that gave up on waiting for others never came back to it
    if (!thread->suspendedBySystem) return;
    thread->suspendedBySystem = false;
    ResumeThread(thread->handle);
}

const Snapshot* stoppedSnapshot(const sys_thread_t* thread) {
    return thread->suspendedBySystem ? &thread->suspendedAt : thread->snapshot.load();
}

// The stopper itself has let every thread that it found there go, for as long as any wait for a lock lasts.
bool isStoppedInGuardedCode(const sys_thread_t*) { return false; }

bool sleepsInTheSystem(const sys_thread_t*) { return false; }

// The breakpoint on the way out does that here, and no thread is found stopped in guarded code.
void stepOutOfGuardedCode(sys_thread_t*) {}

// A thread that ends the process ends every other thread first, a stopper too, and a suspension that the stopper had
// asked for by then would never be lifted: the process would hang instead of ending. So once the machine is shut down
// its last thread runs on through every stop, as the system's threads do; it runs no more Java code.
void leaveOutOfStops(sys_thread_t* self) { self->system = true; }

void pauseBeforeStoppingAgain() { SwitchToThread(); }

HOST_THREAD_WORD(sys_thread_t*) stoppableThread;

bool installSuspensionHandler() {
    for (size_t i = 0; i < std::size(kGuardedLibraries); i++) guardedCode[i] = imageOf(kGuardedLibraries[i]);
    return AddVectoredExceptionHandler(true, stopOnTheWayOut) != nullptr;
}

}  // namespace host
